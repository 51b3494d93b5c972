#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

// For a dialog of which at most one exists: showing creates it or only brings the open one forward.
// Each dialog is used once: hiding or closing it schedules its deletion, so the next show builds a
// fresh one. The dialog derives from this and calls _release() from its hide and close handlers.
template <class Dialog> class SingleDialog
{
public:
    template <class... Args> static void showOne(Args&&... args)
    {
        if (m_dialogInst) {
            m_dialogInst->setWindowState(m_dialogInst->windowState() & ~Qt::WindowMinimized);
            m_dialogInst->raise();
            m_dialogInst->activateWindow();
            return;
        }
        m_dialogInst = new Dialog(std::forward<Args>(args)...);
        m_dialogInst->show();
    }

    // The open dialog, or null.
    static Dialog* instance() { return m_dialogInst; }

protected:
    void _release(QWidget* dialog, QEvent* event)
    {
        event->accept();
        // The window system hides a minimised window too; that dialog is still in use.
        if (event->type() == QEvent::Hide && event->spontaneous())
            return;
        dialog->deleteLater();
        m_dialogInst = nullptr;
    }

    // Guarded: a dialog deleted with its parent leaves no dangling pointer.
    static inline QPointer<Dialog> m_dialogInst;
};
