#pragma once

#include "dialogs/singledialog.h"

#include <QDialog>
#include <QString>

class QBoxLayout;

// The product's name and version beside the clock, with links to the toolkit's about box, the
// licence agreement and the product page, and a download link when a newer version is known.
class AboutDialog : public QDialog, public SingleDialog<AboutDialog>
{
    Q_OBJECT

public:
    // Creates the one about box, or only brings the open one forward.
    static void showMe(QWidget* parent);

    explicit AboutDialog(QWidget* parent);

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void _onLinkClicked(const QString& link);
    void _onDonateClicked();

private:
    void _buildTextColumn(QBoxLayout* column);
    void _buildButtons(QWidget* strip);
    void _showAgreement();
};
