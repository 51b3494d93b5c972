#pragma once

#include <QLabel>

// A one-line plain-text label that ends its text in "…" whenever the text does not fit its width,
// at whatever moment the width changes, and then shows the whole text as its tool tip.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    bool isElided() const { return text() != m_fullText; }
    // The label never gets narrower than this many letters of its text and the ellipsis.
    void setMinimumLetters(int letters);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _elide();

    QString m_fullText;
    int m_minimumLetters = 0;
};
