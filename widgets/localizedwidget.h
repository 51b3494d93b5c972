#pragma once

#include <QWidget>

// Base of widgets with translatable texts: a language change calls retranslateUI().
class LocalizedWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LocalizedWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    virtual void retranslateUI();
    void changeEvent(QEvent* event) override;
};
