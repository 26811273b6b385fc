#pragma once
// The memory channels as a table over the configuration: a row per channel the model has, a column
// per field. What a cell shows is decoded from the image; what is set into a cell is checked by the
// cell's rules and stored through the document as one undo step. The document's announcements tell
// it which rows to decode again. It shows nothing itself: a typed value it refused or changed is
// reported through Caution, for the window to tell the user.

#include "ChannelRows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

#include <vector>

namespace kx5n {

class LanguageCatalogue;
class ConfigDocument;

class ChannelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The rows are document's channels; the undo steps are named in catalogue's language.
    ChannelGridModel(ConfigDocument& document, const LanguageCatalogue& catalogue,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole and EditRole: the shown text; UserRole: a list cell's item position.
    QVariant data(const QModelIndex& index, int role) const override;
    // A text column takes the typed text, a list column the chosen item's position; either is
    // stored by the cell's rules as one undo step named after the channel, column and value.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The receive frequency is always editable (typing one makes a channel); every other field only
    // on a channel in use.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;

    // The list items as translated, which the list cells show; decodes every row again.
    void SetLists(const TColumnLists& lists);
    void SetAlignment(int column, Qt::Alignment alignment);
    void SetFixedColour(const QColor& colour) { fixedColour_ = colour; }
    // The word that names emptying a channel in an undo step ("Delete").
    void SetDeleteWord(const QString& word) { deleteWord_ = word; }

    // Decodes the rows of these channels again (numbers outside the grid are skipped) and tells the
    // views once.
    void ShowChannels(const QList<int>& channels);
    // One row per channel the model has, each decoded again.
    void ShowAll();

    QString Shown(int row, int column) const;
    QString Value(int row, int column) const;
    bool InUse(int row) const;
    const TColumnLists& Lists() const { return lists_; }
    QString StepLabel(int channel, int column, const QString& value) const;

signals:
    // A typed frequency was out of band or not a number and was stored changed; text says why.
    void Caution(const QString& text);

private:
    // The row of channel row + 1 as the image holds it, normalised by the codec.
    void Decode(int row);
    // The typed frequency in band, with the grid's message through Caution when it was not.
    double CheckFrequency(const QString& text);
    void StoreText(int row, int column, const QString& text);
    void StoreList(int row, int column, int position);

    ConfigDocument& document_;
    const LanguageCatalogue& catalogue_;
    std::vector<std::optional<TGridRow>> rows_; // empty channels have no row texts
    TColumnLists lists_;
    std::array<QString, kGridColumns> captions_;
    std::array<Qt::Alignment, kGridColumns> alignments_{};
    QColor fixedColour_;
    QString deleteWord_ = QStringLiteral("Delete");
};

} // namespace kx5n
