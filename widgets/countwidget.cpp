/*
 * Paints a strip of numbers, one coloured section for each value above 0, laid side by side from
 * the left. setSectionValue keeps a list of the shown sections' indices; the size hint and the
 * painting both walk that list and take their widths from _sectionWidth, so the width asked for
 * matches the width painted.
 */
#include "countwidget.h"

#include "widgets/stylehelper.h"

#include <QPainter>

#include <algorithm>

namespace {

const int textPadding = 6;
const int endPadding = 2;
const qreal cornerRadius = 5;

} // namespace

// A count of 0 or less still gives one section.
CountWidget::CountWidget(int sectionsCount, QWidget* parent)
    : QWidget(parent)
    , m_sections(std::max(1, sectionsCount))
{
}

bool CountWidget::_isIndex(int index) const
{
    return index >= 0 && index < m_sections.size();
}

void CountWidget::setSectionValue(int index, int value)
{
    if (!_isIndex(index))
        return;
    m_sections[index].m_value = value;
    // Rebuilt in section order, whatever order the values are set in: values 3, 0 and 5 give the
    // list 0, 2.
    m_activeSections.clear();
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].m_value > 0)
            m_activeSections.append(i);
    }
}

int CountWidget::sectionValue(int index) const
{
    return _isIndex(index) ? m_sections.at(index).m_value : 0;
}

void CountWidget::setSectionColor(int index, const QColor& color)
{
    if (_isIndex(index))
        m_sections[index].m_color = color;
}

void CountWidget::setSectionTitleColor(int index, const QColor& color)
{
    if (_isIndex(index))
        m_sections[index].m_titleColor = color;
}

int CountWidget::sectionsCount() const
{
    return m_sections.size();
}

QSize CountWidget::sizeHint() const
{
    return minimumSizeHint();
}

// shownIndex is a position in m_activeSections, not a section index, and must be in range. For
// text 14 pixels wide a middle section gets 14 + 6 = 20, an end one 22, and a sole one, being both
// ends, 24.
int CountWidget::_sectionWidth(int shownIndex) const
{
    const CountSection& section = m_sections[m_activeSections[shownIndex]];
    int w = fontMetrics().size(0, QString::number(section.m_value)).width() + textPadding;
    if (shownIndex == 0)
        w += endPadding;
    if (shownIndex == m_activeSections.size() - 1)
        w += endPadding;
    return w;
}

QSize CountWidget::minimumSizeHint() const
{
    int width = 0;
    int height = 0;
    for (int j = 0; j < m_activeSections.size(); ++j) {
        width += _sectionWidth(j);
        const int textHeight = fontMetrics().size(0, QString::number(m_sections[m_activeSections[j]].m_value)).height();
        height = std::max(height, textHeight + 4);
    }
    return QSize(width, height);
}

void CountWidget::paintEvent(QPaintEvent*)
{
    if (m_activeSections.isEmpty())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    const int last = m_activeSections.size() - 1;
    int x = 0;
    for (int j = 0; j <= last; ++j) {
        const CountSection& section = m_sections[m_activeSections[j]];
        const int w = _sectionWidth(j);
        const bool first = j == 0;
        const bool end = j == last;

        if (first || end) {
            painter.setPen(QPen(section.m_color, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(section.m_color);
            // The pen is 2 wide and straddles the outline, so the inset of 1 makes the stroke end
            // at the section's edges.
            painter.drawRoundedRect(QRectF(x + 1, 1, w - 2, h - 2), cornerRadius, cornerRadius);
            // Square off the side that joins a neighbour.
            if (first && !end)
                painter.fillRect(QRect(x + w / 2, 0, w - w / 2, h), section.m_color);
            if (end && !first)
                painter.fillRect(QRect(x, 0, w / 2, h), section.m_color);
        } else {
            painter.setPen(Qt::NoPen);
            painter.fillRect(QRect(x, 0, w, h), section.m_color);
        }

        // Half of textPadding, plus endPadding at an end: 3, or 3 + 2 = 5. A first section 22 wide
        // with a neighbour leaves 22 - 5 - 3 = 14, the text's own width, so these change together
        // with the constants.
        const int left = first ? 5 : 3;
        const int right = end ? 5 : 3;
        const QRectF textRect(x + left, -1, w - left - right, h + 1);
        const QString text = QString::number(section.m_value);
        painter.setPen(fancy::StyleHelper::color(fancy::StyleHelper::Engraving));
        painter.drawText(textRect.translated(0.5, 1), Qt::AlignCenter, text);
        painter.setPen(section.m_titleColor);
        painter.drawText(textRect, Qt::AlignCenter, text);

        x += w;
    }
}
