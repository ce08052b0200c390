#include "app/window/dialogs.h"

#include "app/content/registry.h"
#include "app/kit/theme.h"
#include "app/kit/widgets.h"

#include "stability/registry.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>
#include <string>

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

ProblemChooser::ProblemChooser(const QString& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose a problem"));
    setModal(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 16);
    box->setSpacing(12);
    box->addWidget(_label(QStringLiteral("Choose a problem"), 18, NAVY, QFont::DemiBold, true, QStringLiteral("serif")));
    box->addWidget(_label(QStringLiteral("The worked example of each problem type the solver works."), 13, MID,
                          QFont::Normal, true));
    list = new QListWidget(this);
    list->setFont(sans(14));
    std::set<std::string> implemented;
    try {
        implemented = stability::IMPLEMENTED();
    } catch (const std::exception&) {
    }
    for (const Family& family : FAMILIES()) {
        for (const char* id : family.problem_ids) {
            if (!implemented.count(id) || !example_for(QString::fromLatin1(id))) {
                continue;
            }
            auto* item = new QListWidgetItem(QStringLiteral("%1  -  %2").arg(QString::fromLatin1(id), title_for(id)), list);
            item->setData(Qt::UserRole, QString::fromLatin1(id));
            if (current == QLatin1String(id)) {
                list->setCurrentItem(item);
            }
        }
    }
    if (!list->currentItem() && list->count() > 0) {
        list->setCurrentRow(0);
    }
    box->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* work = buttons->addButton(QStringLiteral("Work this problem"), QDialogButtonBox::AcceptRole);
    work->setEnabled(list->count() > 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProblemChooser::take_selection);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, this, &ProblemChooser::take_selection);
    box->addWidget(buttons);
    resize(560, 480);
}

void ProblemChooser::take_selection()
{
    const QListWidgetItem* item = list->currentItem();
    if (!item) {
        return;
    }
    const QString id = item->data(Qt::UserRole).toString();
    const stability::Json* given = example_for(id);
    if (!given) {
        return;
    }
    chosen_problem = id;
    chosen_given = given;
    chosen_label = QStringLiteral("the worked example");
    accept();
}

UploadView::UploadView(QWidget* parent) : QDialog(parent)
{
    dress_placeholder(this, QStringLiteral("Upload a question"),
                      QStringLiteral("Reading a question out of a PDF or Word document is not in this copy yet."));
}

}  // namespace app
