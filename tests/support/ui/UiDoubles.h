#pragma once
// Test doubles for the window tests: message boxes and file dialogs that record what they were
// asked and answer from a script instead of waiting for a person. Each sits in a slot of the
// services the windows were handed while it lives.

#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx5n::test {

struct Box {
    QString caption;
    QString text;
    int kind; // 1 information, 2 question, 0 error box
    QString details;
    int defaultButton; // what Enter answers: kMsgYes or kMsgNo
};

// Records every box; a question takes the next of answers, then answer once they are used up.
class Boxes {
public:
    explicit Boxes(TUiServices& services) : services_(services) {
        services_.MessageBox = [this](const QString& caption, const QString& text, int kind,
                                      const QString& details, int defaultButton) {
            shown.append({caption, text, kind, details, defaultButton});
            if (kind != kMsgQuestion)
                return 1;
            return answers.isEmpty() ? answer : answers.takeFirst();
        };
    }
    ~Boxes() { services_.MessageBox = nullptr; }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    QStringList Texts() const {
        QStringList texts;
        for (const Box& b : shown)
            texts << b.text;
        return texts;
    }

    QList<Box> shown;
    QList<int> answers;
    int answer = kMsgYes;

private:
    TUiServices& services_;
};

// Records every open and save dialog; each returns the next of paths ("" is Cancel), then "".
class Dialogs {
public:
    explicit Dialogs(TUiServices& services) : services_(services) {
        services_.FileDialog = [this](bool save, const QString&, const QString&) {
            asked.append(save ? QStringLiteral("save") : QStringLiteral("open"));
            return paths.isEmpty() ? QString() : paths.takeFirst();
        };
    }
    ~Dialogs() { services_.FileDialog = nullptr; }
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    QStringList asked;
    QStringList paths;

private:
    TUiServices& services_;
};

} // namespace kx5n::test
