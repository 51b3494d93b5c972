#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

// The strip at the bottom of the task side that says what a delete, a Cleanup or the emptying of
// the Trash did, with an Undo button, for a few seconds. It follows the storage's undo history:
// it shows for a step that has something to say and goes once another step comes or that step is
// undone.
class UndoBar : public QWidget
{
    Q_OBJECT

public:
    static const int ms_defaultShowMsecs = 8000;

    explicit UndoBar(QWidget* parent);

    void setShowTime(int msecs) { m_timer.setInterval(msecs); }
    QString text() const;
    QToolButton* undoButton() const { return m_button; }

signals:
    // Undo of the shown step, and of any step since.
    void undoRequested(quint64 serial);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _onStepAdded(quint64 serial, const QString& notice);
    void _onStepsChanged();

    QLabel* m_label;
    QToolButton* m_button;
    QTimer m_timer;
    quint64 m_serial = 0;
};
