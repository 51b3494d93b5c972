#pragma once

#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QPalette>
#include <QTextEdit>

#include <type_traits>

// Adds a grey hint to an editor class: while the editor is empty and unfocused it shows the hint.
// Owners read m_hintShown to tell content from hint, set m_defaultText, and on a user edit clear
// both flags and restore m_normalPalette.
template <class Base> class HintedEditT : public Base
{
public:
    HintedEditT(const QString& text, const QString& hint, QWidget* parent = nullptr)
        : Base(parent)
        , m_normalPalette(Base::palette())
        , m_hintPalette(m_normalPalette)
        , m_hint(hint)
    {
        // The hint says what the field is for; a screen reader speaks it as the field's name.
        Base::setAccessibleName(hint);
        ColorScheme::follow(this, [this] {
            m_hintPalette.setColor(QPalette::All, QPalette::Text,
                                   fancy::StyleHelper::color(fancy::StyleHelper::HintText));
            if (m_hintShown)
                Base::setPalette(m_hintPalette);
        });
        if (!text.isEmpty())
            _setText(text);
        _showHintText();
    }

    void setBaseColor(const QColor& color)
    {
        m_normalPalette.setColor(QPalette::All, QPalette::Base, color);
        m_hintPalette.setColor(QPalette::All, QPalette::Base, color);
        QPalette present = Base::palette();
        present.setColor(QPalette::All, QPalette::Base, color);
        Base::setPalette(present);
    }

    void _showHintText()
    {
        if (m_hintShown)
            return;
        if ((_text().isEmpty() || m_defaultTextShown) && !m_hint.isEmpty()) {
            m_hintShown = true;
            m_defaultTextShown = false;
            Base::setPalette(m_hintPalette);
            _setText(m_hint);
        }
    }

    QPalette m_normalPalette;
    QPalette m_hintPalette;
    bool m_hintShown = false;
    bool m_defaultTextShown = false;
    QString m_hint;
    QString m_defaultText;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        _leaveHint();
        Base::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        _showHintText();
        Base::focusOutEvent(event);
    }

    // Text dropped in is typed text: the hint goes first, so that it is neither mixed in nor
    // taken for the field's content.
    void dropEvent(QDropEvent* event) override
    {
        _leaveHint();
        Base::dropEvent(event);
    }

    // Replaces a shown hint by the default text (or nothing) in the normal palette.
    void _leaveHint()
    {
        if (!m_hintShown)
            return;
        m_hintShown = false;
        Base::setPalette(m_normalPalette);
        _setText(m_defaultText);
        m_defaultTextShown = !m_defaultText.isEmpty();
    }

    QString _text() const
    {
        if constexpr (std::is_base_of_v<QTextEdit, Base>)
            return Base::toPlainText();
        else
            return Base::text();
    }

    void _setText(const QString& text)
    {
        if constexpr (std::is_base_of_v<QTextEdit, Base>)
            Base::setPlainText(text);
        else
            Base::setText(text);
    }
};
