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

TablePicker::TablePicker(const QString& book_key, const std::optional<QString>& table_name, QWidget* parent)
    : QDialog(parent)
{
    Q_UNUSED(book_key);
    Q_UNUSED(table_name);
    dress_placeholder(this, QStringLiteral("Insert ship data table"),
                      QStringLiteral("The table picker is not in this copy yet."));
}

DefinitionsView::DefinitionsView(const std::optional<QString>& term, QWidget* parent) : QDialog(parent)
{
    Q_UNUSED(term);
    dress_placeholder(this, QStringLiteral("Definitions"), QStringLiteral("The definitions are not in this copy yet."));
}

GuideView::GuideView(QWidget* parent) : QDialog(parent)
{
    dress_placeholder(this, QStringLiteral("How to use this"), QStringLiteral("The guide is not in this copy yet."));
}

}  // namespace app
