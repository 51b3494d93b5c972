#pragma once

#include <QLineEdit>

// A one-line editor that selects all of its text when it gains focus, also from a mouse click,
// and reports focus changes.
class FancyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FancyLineEdit(QWidget* parent = nullptr);
    FancyLineEdit(const QString& text, QWidget* parent = nullptr);

signals:
    void gotFocus(bool val);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_selectAllOnFocus = true;
    // Focus came from a click; the release of that click still has to select all.
    bool m_selectAllOnRelease = false;
};
