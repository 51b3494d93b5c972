#pragma once

#include <QWidget>

class FancyLineEdit;
class QCheckBox;

// The search field above the task list with its "Include Trash" check. Escape asks to close it;
// Down and Tab hand the keyboard on to the results.
class SearchBar : public QWidget
{
    Q_OBJECT

public:
    explicit SearchBar(QWidget* parent);

    // Shows the bar with the text and the keyboard in the field.
    void open(const QString& text);
    // Hides and empties it, without asking anyone.
    void close();

    QString query() const;
    bool includeTrash() const;
    FancyLineEdit* field() const { return m_field; }
    QCheckBox* trashCheck() const { return m_trashCheck; }

signals:
    void queryChanged(const QString& query);
    void includeTrashChanged(bool include);
    void closeRequested();
    void leaveToResults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FancyLineEdit* m_field = nullptr;
    QCheckBox* m_trashCheck = nullptr;
};
