/*
 * Compares the icons of ProgramStyle with those of a freshly created Fusion style. The tool bar
 * extension arrows must match in sizes and in every pixel, while another standard icon is compared
 * by its sizes.
 */
#include "widgets/programstyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>

// The extension arrows read as PNG must be the very pictures Qt's own style gives.
class TestProgramStyle : public QObject
{
    Q_OBJECT

private slots:
    // The enum value travels through the table as an int and is cast back in the test. The
    // horizontal arrow is tried in both layout directions, which reach the style through the
    // option.
    void extensionArrowsMatchQtsOwn_data()
    {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("horizontal, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
    }

    void extensionArrowsMatchQtsOwn()
    {
        QFETCH(int, pixmap);
        QFETCH(Qt::LayoutDirection, direction);
        const auto standardPixmap = QStyle::StandardPixmap(pixmap);
        QStyleOption option;
        option.direction = direction;
        // The factory hands over ownership, so the pointer must delete the style.
        const std::unique_ptr<QStyle> qtStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon expected = qtStyle->standardIcon(standardPixmap, &option);
        const QIcon actual = ProgramStyle().standardIcon(standardPixmap, &option);

        // Without this an empty list on both sides would pass, since the loop below would compare
        // nothing.
        QVERIFY(!expected.availableSizes().isEmpty());
        QCOMPARE(actual.availableSizes(), expected.availableSizes());
        for (const QSize& size : expected.availableSizes())
            QCOMPARE(actual.pixmap(size).toImage(), expected.pixmap(size).toImage());
    }

    void otherPicturesComeFromTheBaseStyle()
    {
        const std::unique_ptr<QStyle> qtStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon expected = qtStyle->standardIcon(QStyle::SP_DialogOkButton);
        const QIcon actual = ProgramStyle().standardIcon(QStyle::SP_DialogOkButton);
        QCOMPARE(actual.availableSizes(), expected.availableSizes());
    }
};

QTEST_MAIN(TestProgramStyle)
#include "test_programstyle.moc"
