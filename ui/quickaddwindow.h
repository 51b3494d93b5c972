#pragma once

#include <QWidget>

class QLineEdit;

// The small window a desktop shortcut opens: one line, Return adds the task to the Inbox (its
// phrases of date, time and repetition taken out when the setting allows), Escape closes.
class QuickAddWindow : public QWidget
{
    Q_OBJECT

public:
    explicit QuickAddWindow(QWidget* parent = nullptr);

    // Shown empty, in front, with the keyboard in the line.
    void present();

Q_SIGNALS:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void _add();

    QLineEdit* m_line;
};
