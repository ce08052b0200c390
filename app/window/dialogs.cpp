/*
 * Builds the upload dialog as a heading, a sentence and a Close button. One local function dresses
 * the dialog and the constructor only supplies the words; the optional result fields are not
 * touched here, so they stay empty.
 */
#include "app/window/dialogs.h"

#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace app {

namespace {

/// A short dialog: a heading, a line of words and a Close button.
void dress_placeholder(QDialog* dialog, const QString& title, const QString& words)
{
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    auto* box = new QVBoxLayout(dialog);
    box->setContentsMargins(24, 20, 24, 16);
    box->setSpacing(12);
    box->addWidget(_label(title, 18, NAVY, QFont::DemiBold, true, QStringLiteral("serif")));
    box->addWidget(_label(words, 14, INK, QFont::Normal, true));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close has the reject role, so pressing it emits rejected and the dialog ends with Rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    box->addWidget(buttons);
    dialog->resize(480, 200);
}

}  // namespace

UploadView::UploadView(QWidget* parent) : QDialog(parent)
{
    dress_placeholder(this, QStringLiteral("Upload a question"),
                      QStringLiteral("Reading a question out of a PDF or Word document is not in this copy yet."));
}

}  // namespace app
