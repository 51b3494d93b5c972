/*
 * Gives the panel's entries their common colours and frame. The two style functions set an entry's
 * label and counter up, handing ColorScheme a lambda that looks the colours up whenever it runs.
 * paintFrame() keeps no state: the entry passes its flags at each paint, and they are ranked so
 * that one look wins.
 */
#include "ui/groupentrylook.h"

#include "store/groupcounts.h"
#include "widgets/colorscheme.h"
#include "widgets/countwidget.h"
#include "widgets/elidedlabel.h"
#include "widgets/stylehelper.h"

#include <QPainter>

namespace groupentrylook {

namespace {

using fancy::StyleHelper;

const qreal cornerRadius = 5;
const qreal highlightOpacity = 0.6;
// However wide the counters grow, this much of the name stays readable.
const int nameMinimumLetters = 3;

} // namespace

void styleName(ElidedLabel* name)
{
    name->setMinimumLetters(nameMinimumLetters);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ColorScheme::follow(name, [name] {
        QPalette palette = name->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, StyleHelper::color(StyleHelper::Text));
        name->setPalette(palette);
    });
}

void styleCounter(CountWidget* counter)
{
    ColorScheme::follow(counter, [counter] {
        const QColor titleColor = StyleHelper::color(StyleHelper::SubtleText);
        // Indexed by section number, so the order here must follow the sections of GroupCounts,
        // most urgent first.
        const StyleHelper::EColor sectionColors[GroupCounts::SectionCount] = {
            StyleHelper::DueTodayTint, StyleHelper::DueSoonTint, StyleHelper::CyanTint};
        for (int section = 0; section < GroupCounts::SectionCount; ++section) {
            counter->setSectionColor(section, StyleHelper::color(sectionColors[section]));
            counter->setSectionTitleColor(section, titleColor);
        }
    });
    counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Paints directly on the widget, so it must be called from the entry's paintEvent().
void paintFrame(QWidget* entry, const FrameState& state)
{
    const QColor accentOrOutline = StyleHelper::color(state.dragOver ? StyleHelper::Accent : StyleHelper::Outline);
    qreal opacity = 1.0;
    QColor outline;
    QColor fill;
    // Highlighting outranks selection, and selection outranks hovering. A selected entry under a
    // drag keeps its white fill and only its outline turns to the accent colour; a highlighted one
    // shows no sign of the drag.
    if (state.highlighted) {
        opacity = highlightOpacity;
        outline = StyleHelper::color(StyleHelper::HighlightOutline);
        fill = StyleHelper::color(StyleHelper::GreenTint);
    } else if (state.selected) {
        outline = accentOrOutline;
        fill = StyleHelper::color(StyleHelper::EntryWhite);
    } else if (state.hovered || state.dragOver) {
        outline = accentOrOutline;
        fill = StyleHelper::color(StyleHelper::LaterDaysTint);
    }
    // The fill is still invalid when no flag was set, and then the entry gets no frame at all.
    if (!fill.isValid())
        return;
    QPainter painter(entry);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(fill);
    // The inset keeps the antialiased outline inside the widget: an entry of 200 by 28 gets a
    // frame from 1 to 199 across and 1 to 26 down, and the pen adds half a pixel on each side.
    painter.drawRoundedRect(QRectF(1, 1, entry->width() - 2, entry->height() - 3), cornerRadius, cornerRadius,
                            Qt::AbsoluteSize);
}

} // namespace groupentrylook
