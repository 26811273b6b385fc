#include "ChannelCellDelegate.h"

#include "ChannelControls.h"
#include "ChannelRows.h"
#include "LanguageCatalogue.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>

namespace kx5n {

namespace {

// Property on a text editor: the grid column it edits, for its key filter.
constexpr const char* kEditColumn = "gridColumn";
constexpr int kListInset = 2; // a list lies this far right of and below its cell's corner

// A reader names the field by its column, in the chosen language, and reads its value after it: a
// list shared by two columns takes the name of the one it edits now. On Linux the toolkit names a
// list by its value and announces the label linked to it as what it is, so a label that is never
// shown lies beside each list with the column's caption.
void NameForReaders(QWidget* editor, const QString& column) {
    editor->setAccessibleName(column);
    auto* list = qobject_cast<QComboBox*>(editor);
    if (list == nullptr)
        return;
    if (QLineEdit* typed = list->lineEdit())
        typed->setAccessibleName(column);
    QLabel* caption = nullptr;
    for (QLabel* label :
         list->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == list)
            caption = label;
    }
    if (caption == nullptr) {
        caption = new QLabel(list->parentWidget());
        caption->hide();
        caption->setBuddy(list);
    }
    caption->setText(column);
}

} // namespace

ChannelCellDelegate::ChannelCellDelegate(const TUiContext& context, QAbstractItemModel* model,
                                         std::function<QComboBox*(int column)> listFor,
                                         QObject* parent)
    : QStyledItemDelegate(parent), context_(context), model_(model), listFor_(std::move(listFor)) {
    QList<QComboBox*> lists;
    for (int c = 0; c < kGridColumns; ++c) {
        QComboBox* list = listFor_(c);
        if (!list || lists.contains(list))
            continue;
        lists << list;
        // Only a choice the user makes is stored: loading a list blocks its signals. The tone
        // list's text is typed, so only a pick from its drop-down is a choice.
        if (list->isEditable()) {
            connect(list, &QComboBox::activated, this, [this, list] { ListChosen(list); });
            list->lineEdit()->installEventFilter(this);
        } else {
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this, list] { ListChosen(list); });
        }
        // Enter or Escape in the drop-down ends the editing too, once the drop-down has closed: the
        // key closes the drop-down on its way and never reaches the list itself, so the list
        // would stay open over its cell and keep the keys (Ctrl+Z among them) from the grid.
        list->view()->installEventFilter(this);
    }
}

QWidget* ChannelCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    QWidget* editor = listFor_(index.column());
    if (editor) {
        if (editor->parentWidget() != parent)
            editor->setParent(parent);
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setProperty(kEditColumn, index.column());
    }
    NameForReaders(editor, index.model()->headerData(index.column(), Qt::Horizontal).toString());
    open_ = editor;
    cell_ = index;
    return editor;
}

void ChannelCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor == open_) {
        open_ = nullptr;
        cell_ = QPersistentModelIndex();
    }
    // An editor that had the focus gives it to its cell, also while a message box of its store
    // holds the window's focus: the window gets it back on the cell, not on its first control.
    // A hidden tone list's text field could keep the focus, and with it the keys of the program's
    // shortcuts (Ctrl+Z would undo its typing, not the last step).
    if (auto* view = qobject_cast<QWidget*>(parent())) {
        const QWidget* windowFocus = view->window()->focusWidget();
        if (editor == windowFocus || editor->isAncestorOf(windowFocus) ||
            editor->isAncestorOf(QApplication::focusWidget()))
            view->setFocus();
    }
    // The lists belong to the window and serve the next cell; text editors are made anew.
    if (!qobject_cast<QComboBox*>(editor))
        QStyledItemDelegate::destroyEditor(editor, index);
}

void ChannelCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QSignalBlocker loading(list);
    list->setCurrentIndex(index.data(Qt::UserRole).toInt());
    if (list->isEditable()) {
        // As in a text cell, what is typed replaces what the cell shows.
        list->setEditText(index.data().toString());
        list->lineEdit()->selectAll();
    }
}

void ChannelCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (storing_)
        return;
    const QScopedValueRollback<bool> storing(storing_, true);
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // A choice from a list was stored when it was made.
        if (list->isEditable())
            ToneEntry(list, model, index);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void ChannelCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    if (!qobject_cast<QComboBox*>(editor)) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // As wide as the column, the grid line included.
    const auto* view = qobject_cast<const QTableView*>(parent());
    const int width = view ? view->columnWidth(index.column()) : option.rect.width();
    editor->setGeometry(option.rect.x() + kListInset, option.rect.y() + kListInset, width,
                        option.rect.height());
}

void ChannelCellDelegate::EndEdit() {
    if (QWidget* editor = open_) {
        emit commitData(editor);
        if (editor == open_)
            emit closeEditor(editor, NoHint);
    }
}

void ChannelCellDelegate::ListChosen(QComboBox* list) {
    const int position = list->currentIndex();
    if (open_ != list || !cell_.isValid() || position < 0 || storing_)
        return;
    const QScopedValueRollback<bool> storing(storing_, true);
    model_->setData(cell_, position, Qt::EditRole);
}

void ChannelCellDelegate::ToneEntry(QComboBox* list, QAbstractItemModel* model,
                                    const QModelIndex& cell) const {
    const QString shown = cell.data().toString();
    const QString typed = list->currentText().trimmed();
    if (typed.compare(shown, Qt::CaseInsensitive) == 0)
        return;
    if (const std::optional<int> position = ToneListPosition(list, typed)) {
        model->setData(cell, *position, Qt::EditRole);
    } else {
        // A position of -1 would reach the record as the first CTCSS tone; the channel keeps its
        // tone, shown again, and the user learns why.
        ShowMessageBox(context_.Services, context_.Catalogue.Messages().Caution,
                       context_.Catalogue.Messages().ToneMissing, kMsgInfo);
        const QSignalBlocker loading(list);
        list->setEditText(shown);
    }
}

void ChannelCellDelegate::ToneDblClick(QComboBox* list) {
    // The picker takes the focus, which ends the editing: the cell is kept for its choice.
    const QPersistentModelIndex cell = cell_;
    if (!cell.isValid())
        return;
    if (const std::optional<int> tone = PickTone(context_, list)) {
        {
            const QSignalBlocker loading(list);
            list->setCurrentIndex(*tone);
            list->setEditText(list->itemText(*tone));
        }
        const QScopedValueRollback<bool> storing(storing_, true);
        model_->setData(cell, *tone, Qt::EditRole);
    }
}

QComboBox* ChannelCellDelegate::ListOf(QObject* watched) const {
    if (auto* list = qobject_cast<QComboBox*>(watched))
        return list;
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
        return qobject_cast<QComboBox*>(edit->parentWidget());
    return nullptr;
}

bool ChannelCellDelegate::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (auto* popup = qobject_cast<QAbstractItemView*>(watched)) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* list = qobject_cast<QComboBox*>(
                popup->parentWidget() ? popup->parentWidget()->parentWidget() : nullptr);
            if (list && list == open_ && (IsEnter(key) || key->key() == Qt::Key_Escape)) {
                QTimer::singleShot(0, this, [this, list = QPointer<QComboBox>(list)] {
                    if (list && open_ == list)
                        emit closeEditor(list, NoHint);
                });
            }
        }
        return false;
    }
    if (QComboBox* list = ListOf(watched)) {
        if (list != open_)
            return false;
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (IsEnter(key)) {
                EndEdit();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                emit closeEditor(list, RevertModelCache);
                return true;
            }
            if (list->isEditable() && IsPickerKey(key)) {
                ToneDblClick(list);
                return true;
            }
            // Tab ends the editing as for any editor, also when typed into the tone list's own text
            // field.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                return QStyledItemDelegate::eventFilter(list, event);
            if (list->isEditable() && DropKey(KeySet::Tone, key))
                return true;
        } else if (type == QEvent::MouseButtonDblClick && list->isEditable()) {
            ToneDblClick(list);
            return true;
        }
        // Leaving the list ends the editing as for any editor; the tone list's own text field is no
        // editor of the view.
        return watched == list && QStyledItemDelegate::eventFilter(watched, event);
    }
    if (type == QEvent::KeyPress) {
        if (const QVariant column = watched->property(kEditColumn); column.isValid()) {
            const KeySet set = column.toInt() == kColName ? KeySet::Name : KeySet::Frequency;
            if (DropKey(set, static_cast<QKeyEvent*>(event)))
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace kx5n
