/*
 * Builds the about box from ProductHelper's data and answers its links and buttons. showMe()
 * leaves creation to the SingleDialog base, and the hide and close handlers both hand over to
 * _release(). The constructor fills the two areas supplied by DialogStrips and then freezes the
 * size. Links that stay inside the program carry a plain word, which _onLinkClicked() tells apart,
 * while web addresses are opened by the labels themselves.
 */
#include "dialogs/aboutdialog.h"

#include "app/producthelper.h"
#include "dialogs/dialogstrips.h"
#include "dialogs/euladialog.h"
#include "widgets/clockwidget.h"
#include "widgets/linklabel.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString agreementResource = QStringLiteral(":/about/eula_en-US");

QLabel* labelWithPointSize(const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// A negative part marks the latest version as unknown: with -1 as m_major the result is false,
// whatever the running version is. Equal versions give false as well.
bool newerVersionKnown()
{
    const ProductVersion latest = ProductHelper::latestProductVersion();
    const bool valid = latest.m_major >= 0 && latest.m_minor >= 0 && latest.m_build >= 0;
    return valid && ProductHelper::productVersion() < latest;
}

} // namespace

void AboutDialog::showMe(QWidget* parent)
{
    showOne(parent);
}

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Modal to its window only: the tray menu stays usable while it shows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("About %1").arg(ProductHelper::productName()));

    // A local helper is enough: the two widgets it hands out are children of the dialog and
    // outlive it.
    const DialogStrips strips(this);
    auto* contentLayout = new QHBoxLayout(strips.content());
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(15, 25, 15, 25);
    // The column has to be attached before _buildTextColumn() runs, because that takes its labels'
    // parent from column->parentWidget(), which is null for a layout standing alone.
    contentLayout->addLayout(column);
    _buildTextColumn(column);
    contentLayout->addWidget(new ClockWidget(strips.content()));
    contentLayout->addSpacing(10);
    _buildButtons(strips.buttonStrip());

    // Comes last, as the minimum size depends on all the widgets added above.
    setFixedSize(layout()->minimumSize());
}

void AboutDialog::_buildTextColumn(QBoxLayout* column)
{
    QWidget* parent = column->parentWidget();
    const QString displayName = ProductHelper::productDisplayName();
    column->addWidget(labelWithPointSize(displayName, 20, parent));
    column->addWidget(labelWithPointSize(ProductHelper::productVersion().toString(), 10, parent));
    column->addSpacing(20);

    // The href is no address but the word _onLinkClicked() compares with, so a translation has to
    // keep it unchanged.
    auto* qtLink =
        new LinkLabel(tr("%1 uses <a href=aboutqt>Qt library</a> under GNU LGPL 3.").arg(displayName), parent);
    qtLink->setTextFormat(Qt::RichText);
    connect(qtLink, &QLabel::linkActivated, this, &AboutDialog::_onLinkClicked);
    column->addWidget(qtLink);
    column->addSpacing(10);

    auto* eulaLink =
        new LinkLabel(tr("<a href=eula>End-user license agreement</a> used by %1.").arg(displayName), parent);
    eulaLink->setTextFormat(Qt::RichText);
    connect(eulaLink, &QLabel::linkActivated, this, &AboutDialog::_onLinkClicked);
    column->addWidget(eulaLink);
    column->addSpacing(10);

    const QString url = ProductHelper::productUrl();
    // The address is copied before remove(), which changes its string in place; the link target
    // keeps the scheme and only the shown text loses it. Filling all three places with one arg()
    // call leaves a percent sign in the address alone.
    auto* siteLink = new QLabel(
        tr("%1 web-site <a href=%2>%3</a>.").arg(displayName, url, QString(url).remove(QStringLiteral("http://"))),
        parent);
    siteLink->setTextFormat(Qt::RichText);
    siteLink->setOpenExternalLinks(true);
    column->addWidget(siteLink);
    column->addSpacing(20);
    // Spare height goes below the text, which keeps the labels together at the top.
    column->addStretch();
}

// The donate button and the update line are decided once, while the box is built: a newer version
// learnt of while it is open does not appear in it.
void AboutDialog::_buildButtons(QWidget* strip)
{
    auto* layout = new QHBoxLayout(strip);
    if (ProductHelper::donationEnabled()) {
        auto* donateButton = new QPushButton(tr("Donate"), strip);
        connect(donateButton, &QPushButton::clicked, this, &AboutDialog::_onDonateClicked);
        layout->addWidget(donateButton);
    }
    if (newerVersionKnown()) {
        auto* updateLine =
            new LinkLabel(tr("Update to %1 is available! <a href=\"%2\">Download...</a>")
                              .arg(ProductHelper::latestProductVersion().toString(), ProductHelper::productUrl()),
                          strip);
        updateLine->setTextFormat(Qt::RichText);
        updateLine->setOpenExternalLinks(true);
        layout->addWidget(updateLine);
    }
    layout->addStretch();
    auto* okButton = new QPushButton(tr("OK"), strip);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutDialog::accept);
    layout->addWidget(okButton);
}

// A link word other than these two is ignored.
void AboutDialog::_onLinkClicked(const QString& link)
{
    if (link == QLatin1String("aboutqt"))
        QMessageBox::aboutQt(this, tr("About Qt Library"));
    else if (link == QLatin1String("eula"))
        _showAgreement();
}

void AboutDialog::_onDonateClicked()
{
    ProductHelper::donate(this);
}

void AboutDialog::_showAgreement()
{
    // The text is filled in before the viewer parses it. When the resource cannot be opened, the
    // same viewer shows the message instead, so the link has a visible effect either way.
    QString text;
    QFile file(agreementResource);
    if (file.open(QIODevice::ReadOnly)) {
        text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("_APP_"), ProductHelper::productDisplayName());
        text.replace(QStringLiteral("_COMP_"), ProductHelper::companyName());
    } else {
        text = tr("Unable to read a license file. Please, report this issue.");
    }
    // With false the viewer has a single OK button, so the result of exec() carries no answer and
    // is dropped.
    EulaDialog viewer(this, text, false);
    viewer.exec();
}

// Closing a visible dialog also hides it, so one close can reach _release() through both handlers.
void AboutDialog::hideEvent(QHideEvent* event)
{
    _release(this, event);
}

void AboutDialog::closeEvent(QCloseEvent* event)
{
    _release(this, event);
}
