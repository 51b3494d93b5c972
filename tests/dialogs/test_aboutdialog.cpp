// The about box (texts, links, the update line, one at a time) and the agreement viewer.
#include "app/producthelper.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/euladialog.h"
#include "widgets/clockwidget.h"
#include "widgets/linklabel.h"

#include <QApplication>
#include <QFile>
#include <QHideEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>

namespace {

// Searches the raw label text, markup included, so callers can look for a tag part such as
// "href=eula" as well as for visible words. Returns the first match among all descendants, or
// null.
QLabel* labelContaining(QWidget* dialog, const QString& part)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().contains(part))
            return label;
    }
    return nullptr;
}

// Keeps the order in which findChildren() delivers the buttons; tests compare the whole list, so
// an extra or a moved button shows.
QStringList buttonTexts(QWidget* dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

// The text a rich-text label shows, and its first link's target.
QPair<QString, QString> shownTextAndLink(const QLabel* label)
{
    // QLabel::text() returns the markup itself; running it through a document yields the words as
    // a reader sees them.
    QTextDocument document;
    document.setHtml(label->text());
    QString href;
    // The break leaves only the fragments of one block; the filled href then ends the outer loop.
    // A label without a link gives an empty target.
    for (QTextBlock block = document.begin(); block.isValid() && href.isEmpty(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) {
                href = fragment.fragment().charFormat().anchorHref();
                break;
            }
        }
    }
    return {document.toPlainText(), href};
}

// What the agreement viewer showed while it was open. The values are copied out because the test
// compares them only after the viewer has been closed.
struct ViewerSeen
{
    QString title;
    QSize size;
    QString text;
    QStringList buttons;
};

} // namespace

class TestAboutDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, failed ones too. The open
    // dialog and the latest known version are shared between tests: a newer version left behind
    // would add the update line to the next dialog. Deleting a null instance does nothing.
    void cleanup()
    {
        delete AboutDialog::instance();
        ProductHelper::setLatestProductVersion(ProductVersion());
    }

    // Tells two kinds of hiding apart: a spontaneous hide event must leave the dialog alive, while
    // hide() called by the program must end in its deletion.
    void minimisedStaysAndHiddenGoes()
    {
        AboutDialog::showMe(nullptr);
        QPointer<AboutDialog> dialog = AboutDialog::instance();
        QVERIFY(dialog);
        // The window system hides a minimised window: the dialog is still in use.
        QHideEvent minimised;
        // QEvent offers no public way to set this flag, so Qt Test's helper class does it.
        QSpontaneKeyEvent::setSpontaneous(&minimised);
        // Delivered as the window system delivers it (sendEvent would mark it as sent by the program).
        QApplication::instance()->notify(dialog, &minimised);
        // Carries out pending deleteLater() calls now, so a dialog that wrongly scheduled its own
        // deletion would already be gone at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog);
        QCOMPARE(AboutDialog::instance(), dialog.data());
        dialog->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(!AboutDialog::instance());
    }

    void showsNameVersionClockAndLinks()
    {
        AboutDialog::showMe(nullptr);
        AboutDialog* dialog = AboutDialog::instance();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("About Ordivo"));
        QVERIFY(dialog->isModal());
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        // Other labels contain the name as well, so this needs the large name label to come first
        // among the children.
        QCOMPARE(labelContaining(dialog, QStringLiteral("Ordivo"))->font().pointSize(), 20);
        // The literal is the running version and has to change along with it, here and in
        // updateLine_data().
        QCOMPARE(labelContaining(dialog, QStringLiteral("0.2.482"))->font().pointSize(), 10);
        // ClockWidget has no meta-object of its own: findChild() would take any widget for it.
        const QList<QWidget*> widgets = dialog->findChildren<QWidget*>();
        QVERIFY(std::any_of(widgets.begin(), widgets.end(),
                            [](QWidget* widget) { return dynamic_cast<ClockWidget*>(widget) != nullptr; }));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());

        const auto qtLine = shownTextAndLink(labelContaining(dialog, QStringLiteral("Qt library")));
        QCOMPARE(qtLine.first, QStringLiteral("Ordivo uses Qt library under GNU LGPL 3."));
        // The target is a plain word, not an address; qtLinkShowsTheToolkitsAboutBox() sends the
        // same word through linkActivated().
        QCOMPARE(qtLine.second, QStringLiteral("aboutqt"));
        const auto eulaLine = shownTextAndLink(labelContaining(dialog, QStringLiteral("license agreement")));
        QCOMPARE(eulaLine.first, QStringLiteral("End-user license agreement used by Ordivo."));
        QCOMPARE(eulaLine.second, QStringLiteral("eula"));
    }

    // The link text has no scheme; the link itself keeps it, and the browser opens it.
    void webSiteLabelShowsTheAddressWithoutScheme()
    {
        AboutDialog::showMe(nullptr);
        const QLabel* site = labelContaining(AboutDialog::instance(), QStringLiteral("web-site"));
        QVERIFY(site);
        const auto line = shownTextAndLink(site);
        // The full stop ends the sentence and stays outside the link, as the target in the next
        // check shows.
        QCOMPARE(line.first, QStringLiteral("Ordivo web-site www.vornu.example/odv."));
        QCOMPARE(line.second, QStringLiteral("http://www.vornu.example/odv"));
        QCOMPARE(line.second, ProductHelper::productUrl());
        QVERIFY(site->openExternalLinks());
    }

    void updateLine_data()
    {
        QTest::addColumn<ProductVersion>("latest");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none known") << ProductVersion() << false;
        QTest::newRow("older") << ProductVersion(0, 2, 100) << false;
        QTest::newRow("the running one") << ProductVersion(0, 2, 482) << false;
        // Its first number alone would make it newer than 0.2.482, but a negative part makes the
        // whole version invalid.
        QTest::newRow("partly invalid") << ProductVersion(1, -1, 0) << false;
        // Newer by its second part although 0 is below 482 in the third: the parts count from left
        // to right.
        QTest::newRow("newer") << ProductVersion(0, 3, 0) << true;
    }

    // Donation is off, so OK is the only button; a newer known version adds the line left of it.
    void updateLine()
    {
        QFETCH(ProductVersion, latest);
        QFETCH(bool, shown);
        // Set ahead of showMe(), so the version is known by the time the dialog is built.
        ProductHelper::setLatestProductVersion(latest);

        AboutDialog::showMe(nullptr);
        AboutDialog* dialog = AboutDialog::instance();
        // Holds in the row with a newer version too, since the update line is a label and not a
        // button.
        QCOMPARE(buttonTexts(dialog), QStringList{QStringLiteral("OK")});
        QPushButton* ok = dialog->findChild<QPushButton*>();
        QVERIFY(ok->isDefault());
        // The positions compared at the end are settled only once the window has been shown and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        // The cast passes a null label through as null, so the rows without an update need no
        // check of their own. A label of another class also gives null and fails the "newer" row.
        LinkLabel* update = qobject_cast<LinkLabel*>(labelContaining(dialog, QStringLiteral("Update to")));
        QCOMPARE(update != nullptr, shown);
        if (!shown)
            return;
        const auto line = shownTextAndLink(update);
        QCOMPARE(line.first, QStringLiteral("Update to 0.3.0 is available! Download..."));
        QCOMPARE(line.second, ProductHelper::productUrl());
        QVERIFY(update->openExternalLinks());
        // geometry() is relative to the parent, so the comparison below means something only when
        // both share one.
        QCOMPARE(update->parentWidget(), ok->parentWidget());
        QVERIFY(update->geometry().right() < ok->geometry().left());
    }

    void oneAtATime()
    {
        AboutDialog::showMe(nullptr);
        QPointer<AboutDialog> first = AboutDialog::instance();
        AboutDialog::showMe(nullptr);
        QCOMPARE(AboutDialog::instance(), first.data());

        first->findChild<QPushButton*>()->click();
        // instance() must be null right after the click, even if the closed dialog itself still
        // waits for its deferred deletion. That way the next showMe() cannot pick up a dying
        // dialog.
        QVERIFY(!AboutDialog::instance());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        AboutDialog::showMe(nullptr);
        QVERIFY(AboutDialog::instance());
    }

    // The agreement link runs the viewer modally with the names in place of the placeholders.
    void agreementShowsNoPlaceholder()
    {
        AboutDialog::showMe(nullptr);
        AboutDialog* dialog = AboutDialog::instance();
        QLabel* link = labelContaining(dialog, QStringLiteral("href=eula"));

        ViewerSeen seen;
        // Queued before the link is activated, because that call returns only when the modal
        // viewer closes. The lambda runs inside the viewer's event loop, copies what it shows, and
        // clicks OK to end it; without the click the test would hang. If no viewer is active, the
        // snapshot stays empty and the comparisons fail.
        QTimer::singleShot(0, this, [&seen]() {
            auto* viewer = qobject_cast<EulaDialog*>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            seen = {viewer->windowTitle(), viewer->size(), viewer->findChild<QTextEdit*>()->toPlainText(),
                    buttonTexts(viewer)};
            viewer->findChild<QPushButton*>()->click();
        });
        emit link->linkActivated(QStringLiteral("eula"));

        QCOMPARE(seen.title, QStringLiteral("Ordivo License Agreement"));
        QCOMPARE(seen.size, QSize(490, 410));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(seen.text.contains(QStringLiteral("End-User License Agreement")));
        QVERIFY(seen.text.contains(QStringLiteral("use Ordivo (the \"Software\")")));
        // Eight matches the number of _COMP_ placeholders that agreementResourceForm() counts in
        // the resource.
        QCOMPARE(seen.text.count(QStringLiteral("Vornu")), 8);
        QVERIFY(!seen.text.contains(QStringLiteral("_APP_")));
        QVERIFY(!seen.text.contains(QStringLiteral("_COMP_")));
        // Closing the viewer must leave the about box open and in place.
        QCOMPARE(AboutDialog::instance(), dialog);
    }

    void qtLinkShowsTheToolkitsAboutBox()
    {
        AboutDialog::showMe(nullptr);
        QLabel* link = labelContaining(AboutDialog::instance(), QStringLiteral("href=aboutqt"));
        QString title;
        // The Qt box is modal too, so it is read and closed from a queued call. With no box the
        // title stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&title]() {
            if (QWidget* box = QApplication::activeModalWidget()) {
                title = box->windowTitle();
                box->close();
            }
        });
        emit link->linkActivated(QStringLiteral("aboutqt"));
        QCOMPARE(title, QStringLiteral("About Qt Library"));
    }

    // UTF-8 without byte-order mark, every line ended by CRLF, the placeholders once and eight times.
    void agreementResourceForm()
    {
        QFile file(QStringLiteral(":/about/eula_en-US"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        // Each CRLF holds one line feed, so equal counts mean that no line feed stands alone.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("_APP_"), 1);
        QCOMPARE(bytes.count("_COMP_"), 8);
        QVERIFY(bytes.contains("font-family: Arial; font-size: 13px;"));
        QVERIFY(bytes.contains("<h2>"));
    }

    // The first column is an index into the viewer's button list, the second the code that exec()
    // must return.
    void viewerAskingToAccept_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("result");
        QTest::newRow("Accept") << 0 << int(QDialog::Accepted);
        QTest::newRow("Reject") << 1 << int(QDialog::Rejected);
    }

    void viewerAskingToAccept()
    {
        QFETCH(int, clicked);
        QFETCH(int, result);
        EulaDialog viewer(nullptr, QStringLiteral("<p>Text</p>"), true);
        // Also pins the order that the indices in the data rows depend on: 0 is Accept, 1 is
        // Reject.
        QCOMPARE(buttonTexts(&viewer), (QStringList{QStringLiteral("Accept"), QStringLiteral("Reject")}));
        const QList<QPushButton*> buttons = viewer.findChildren<QPushButton*>();
        // Reject is the default button, so pressing Enter alone does not accept the agreement.
        QVERIFY(buttons[1]->isDefault());
        QVERIFY(viewer.findChild<QTextEdit*>()->isReadOnly());
        // Has to be queued before exec(), which blocks until a button ends the dialog.
        QTimer::singleShot(0, buttons[clicked], &QPushButton::click);
        QCOMPARE(viewer.exec(), result);
    }
};

QTEST_MAIN(TestAboutDialog)
#include "test_aboutdialog.moc"
