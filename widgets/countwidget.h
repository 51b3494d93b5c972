#pragma once

#include <QColor>
#include <QVector>
#include <QWidget>

// A row of coloured counters drawn as one pill-shaped strip. Sections with a value of 0 or less
// are not shown. The owner repaints and re-lays out after changing values.
class CountWidget : public QWidget
{
    Q_OBJECT

public:
    struct CountSection
    {
        int m_value = 0;
        QColor m_color;
        QColor m_titleColor;
    };

    explicit CountWidget(int sectionsCount, QWidget* parent = nullptr);

    void setSectionValue(int index, int value);
    int sectionValue(int index) const;
    void setSectionColor(int index, const QColor& color);
    void setSectionTitleColor(int index, const QColor& color);
    int sectionsCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isIndex(int index) const;
    // Width of the j-th shown section, ends included.
    int _sectionWidth(int shownIndex) const;

    QVector<CountSection> m_sections;
    QVector<int> m_activeSections;
};
