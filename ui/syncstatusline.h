#pragma once

#include "sync/syncservice.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// The line under the group panel that says how the sync stands: when it last synced, or what went
// wrong, in plain words (the tool tip adds the last success). Hidden while no account is set up.
class SyncStatusLine : public QWidget
{
    Q_OBJECT

public:
    explicit SyncStatusLine(QWidget* parent);

    // Not owned; null: nothing to show.
    void setService(SyncService* service);
    SyncService* service() const { return m_service; }
    QString text() const;
    bool showsProblem() const { return m_problem; }
    // The words for the tool tips, the tray's too.
    QString details() const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _update();
    void _applyColors();

    QLabel* m_label;
    QPointer<SyncService> m_service;
    bool m_problem = false;
};
