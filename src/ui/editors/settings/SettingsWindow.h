#pragma once
// What the settings windows have in common: one list per settings byte, made from the rows of
// the settings table that name the window, filled from the image when the window is shown, and
// every list change stored at once as one undo step. The report rows of a window are its
// printed lists, in the order it shows them. A window adds only the controls that are its own.

#include "common/ChildForm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx5n {

struct TSettingRow;

class SettingsWindow : public ChildForm {
    Q_OBJECT
public:
    // Fills the controls from the image, in the current language when it is not the first one.
    void LoadSettings();
    // Shows the image: each list at the entry its byte holds. A byte beyond its list leaves the
    // list without a selection.
    virtual void ShowSettings();
    // Stores each list that has a selection into its byte; a list without one keeps its byte.
    void StoreSettings();

    void ShowChange(const TConfigChange& change) override {
        if (Concerns(change))
            ShowSettings();
    }

protected:
    // Makes the label and list of every row of the settings table whose window is formName.
    SettingsWindow(const TUiContext& context, const QString& formName, const QString& caption,
                   QWidget* parent);

    // Takes its place in the workspace, then loads the settings.
    void FormShow() override;
    // Whether change touches what the window shows: the settings bytes, and the model whose
    // lists they follow.
    virtual bool Concerns(const TConfigChange& change) const {
        return change.Settings || change.Model;
    }
    // Runs between the translation and ShowSettings of LoadSettings, for what a window builds
    // from translated texts.
    virtual void SetupControls() {}

    // Runs store as one undo step named label, then shows what the image holds.
    void Commit(const QString& label, const std::function<void()>& store);

    // The window's heading above its lists.
    QLabel* AddTitle(const char* name, const QString& caption);
    // Appends the rows on view, label beside list, below what grid already holds.
    void PlaceRows(QGridLayout* grid) const;
    // Places the rows on view in the body, below what it holds.
    void AddRows();
    // The window's body above the close button.
    QVBoxLayout* Body() const { return body_; }

    QPushButton* btnCancel = nullptr;
    bool loading_ = false;

private:
    struct TSettingControl {
        const TSettingRow* Row = nullptr;
        QLabel* Label = nullptr;
        QComboBox* List = nullptr;
        // A key-code list's master list in the current language, position = stored value.
        QStringList Codes;
    };

    void FillKeyLists();
    void ListChange(const TSettingControl& control);

    QList<TSettingControl> controls_;
    QVBoxLayout* body_ = nullptr;
};

} // namespace kx5n
