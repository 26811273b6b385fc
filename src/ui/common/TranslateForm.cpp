#include "TranslateForm.h"

#include "LanguageCatalogue.h"
#include "ProgramSettings.h"
#include "ScreenReader.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace kx5n {

namespace {

// The form's section of the catalogue's file. The first language's file translates the windows
// that are always translated (the main window), so this reads the file whatever its position.
class FormSection {
public:
    FormSection(const LanguageCatalogue& catalogue, const QString& section)
        : catalogue_(catalogue), section_(section) {}
    std::optional<QString> Read(const QString& key) const { return catalogue_.Read(section_, key); }

private:
    const LanguageCatalogue& catalogue_;
    QString section_;
};

int TagOf(const QObject* object) {
    const QVariant tag = object->property("tag");
    return tag.isValid() ? tag.toInt() : 0;
}

void ApplyCaption(const FormSection& s, const QString& name, auto setter) {
    if (auto text = s.Read(name + QStringLiteral(".Caption")))
        setter(*text);
}

void ApplyHint(const FormSection& s, const QString& name, auto setter) {
    if (auto text = s.Read(name + QStringLiteral(".Hint")))
        setter(*text);
}

void TranslateItems(const FormSection& s, const QString& name, int count, bool firstOnly,
                    auto setter) {
    const int last = firstOnly ? qMin(count, 1) : count;
    for (int i = 0; i < last; ++i) {
        if (auto text = s.Read(name + QLatin1Char('.') + QString::number(i)))
            setter(i, *text);
    }
}

// The grid's column titles. The language files count columns as a grid with one fixed first
// column does: key 1 is the first column after it. When the view shows its vertical header,
// that header is the fixed column, so key c names model column c - 1; when it is hidden, model
// column 0 plays the fixed column and key c names model column c. Key 0 is never read.
void TranslateGrid(const FormSection& s, const QString& name, QTableView* view) {
    QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const int shift = view->verticalHeader()->isHidden() ? 0 : 1;
    const int fileColumns = model->columnCount() + shift;
    auto* table = qobject_cast<QTableWidget*>(view);
    for (int c = 1; c < fileColumns; ++c) {
        auto text = s.Read(name + QLatin1Char('.') + QString::number(c));
        if (!text)
            continue;
        const int column = c - shift;
        if (table) {
            QTableWidgetItem* item = table->horizontalHeaderItem(column);
            if (!item) {
                item = new QTableWidgetItem;
                table->setHorizontalHeaderItem(column, item);
            }
            item->setText(*text);
        } else {
            model->setHeaderData(column, Qt::Horizontal, *text, Qt::DisplayRole);
        }
    }
}

void TranslateObject(const FormSection& s, QObject* object, bool lists) {
    const QString name = object->objectName();
    if (!name.isEmpty()) {
        if (auto* tool = qobject_cast<QToolButton*>(object)) {
            ApplyCaption(s, name, [tool](const QString& t) { tool->setText(t); });
            ApplyHint(s, name, [tool](const QString& t) {
                tool->setToolTip(t);
                tool->setStatusTip(t);
            });
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            ApplyCaption(s, name, [button](const QString& t) { button->setText(t); });
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            ApplyCaption(s, name, [label](const QString& t) { label->setText(t); });
        } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
            ApplyCaption(s, name, [group](const QString& t) { group->setTitle(t); });
        } else if (auto* menu = qobject_cast<QMenu*>(object)) {
            ApplyCaption(s, name, [menu](const QString& t) { menu->setTitle(t); });
            ApplyHint(s, name, [menu](const QString& t) {
                menu->menuAction()->setToolTip(t);
                menu->menuAction()->setStatusTip(t);
            });
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            ApplyCaption(s, name, [action](const QString& t) { action->setText(t); });
            ApplyHint(s, name, [action](const QString& t) {
                action->setToolTip(t);
                action->setStatusTip(t);
            });
        } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            // A page is addressed by its own name; its caption is the tab's text.
            for (int i = 0; i < tabs->count(); ++i) {
                const QString page = tabs->widget(i)->objectName();
                if (!page.isEmpty())
                    ApplyCaption(s, page, [tabs, i](const QString& t) { tabs->setTabText(i, t); });
            }
        } else if (auto* view = qobject_cast<QTableView*>(object)) {
            if (TagOf(view) != kTagNoTranslate)
                TranslateGrid(s, name, view);
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            const int tag = TagOf(combo);
            if (lists && tag != kTagNoTranslate) {
                const int selected = combo->currentIndex();
                TranslateItems(s, name, combo->count(), tag == kTagFirstOnly,
                               [combo](int i, const QString& t) { combo->setItemText(i, t); });
                combo->setCurrentIndex(selected);
            }
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            if (TagOf(list) != kTagNoTranslate)
                TranslateItems(s, name, list->count(), false,
                               [list](int i, const QString& t) { list->item(i)->setText(t); });
        }
    }
    // Children in the order they were made, depth first, stands for the owner's component list.
    const QObjectList children = object->children();
    for (QObject* child : children)
        TranslateObject(s, child, lists);
}

} // namespace

int TranslateForm(QWidget* form, const LanguageCatalogue& catalogue, bool lists) {
    if (!form)
        return 1;
    const QString section = form->objectName();
    // A missing key leaves the control exactly as it was: an explicit tool tip is never invented.
    const FormSection s(catalogue, section);
    ApplyCaption(s, section, [form](const QString& t) { form->setWindowTitle(t); });
    const QObjectList children = form->children();
    for (QObject* child : children)
        TranslateObject(s, child, lists);
    NameForScreenReaders(form);
    return 1;
}

void TranslateIfChosen(QWidget* form, const ProgramSettings& settings,
                       const LanguageCatalogue& catalogue, bool lists) {
    if (settings.LanguageIndex > 0)
        TranslateForm(form, catalogue, lists);
}

} // namespace kx5n
