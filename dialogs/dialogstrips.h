#pragma once

class QDialog;
class QWidget;

// The look every dialog shares: a white content panel, a 1-pixel grey line, and the button strip
// in the dialog's normal background. The dialog gets a vertical layout without margin or spacing;
// the caller gives the content panel and the button strip layouts of their own.
class DialogStrips
{
public:
    explicit DialogStrips(QDialog* dialog);

    QWidget* content() const { return m_content; }
    QWidget* buttonStrip() const { return m_buttonStrip; }

private:
    QWidget* m_content;
    QWidget* m_buttonStrip;
};
