#pragma once

#include <QDialog>

// Base of dialogs with translatable texts: a language change calls retranslateUI().
class LocalizedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LocalizedDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    virtual void retranslateUI();
    void changeEvent(QEvent* event) override;
};
