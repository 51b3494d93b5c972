#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class FancyLineEdit;
class SelectIconWidget;

// Names a group and picks its icon, for a new group or an existing one. The caller applies the
// result; the dialog never touches the storage.
class EditGroupDialog : public QDialog
{
    Q_OBJECT

public:
    // Stands in for the user during run(): it gets the shown dialog and closes it (or not).
    using Answer = std::function<void(EditGroupDialog&)>;

    explicit EditGroupDialog(QWidget* parent = nullptr);
    EditGroupDialog(const QString& groupName, const QString& iconKey, QWidget* parent = nullptr);

    // The name exactly as typed, spaces included.
    QString groupName() const;
    // The picked icon's catalogue key (empty when none was picked).
    QString iconName() const;

    // Runs the dialog modally and returns its result, or lets the next queued answer act instead.
    int run();
    // Test seam: while answers are queued, run() takes the next one instead of a modal loop.
    static void answerNext(const Answer& answer);
    static int pendingAnswers();

    SelectIconWidget* iconWidget() const { return m_iconWidget; }
    FancyLineEdit* nameEdit() const { return m_nameEdit; }

public slots:
    void accept() override;

private slots:
    void _onTextEdited(const QString& groupNameText);
    void _onIconChanged(const QString& iconKeyName);
    void _onIconDoubleClicked(const QString& iconKeyName);

private:
    void _init();

    SelectIconWidget* m_iconWidget = nullptr;
    FancyLineEdit* m_nameEdit = nullptr;
    int m_emptyNameCount = 0;
    QString m_typedName;
    // The group's own icon key, and the icon the picker showed for it when the dialog opened.
    QString m_keptIcon;
    QString m_shownIcon;
};
