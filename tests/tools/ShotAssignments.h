#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The `--set name=value` of tidewisp-screenshot, put on the root of a shot's
// QML file. A name is one of the writable properties the file itself
// declares (not its base type's); when the file also declares `<name>Values`,
// a list of texts, the value must be one of them, exactly:
//     property string tab: "Overview"
//     readonly property list<string> tabValues: ["Overview", "Processes"]
// A wrong name or value would otherwise draw a shot of something else
// without a word.
struct ShotAssignments
{
    // Sets each of `assignments` ("name=value") on `root`, in order. Returns
    // "" when every one was set; otherwise why the first one that cannot be
    // was refused, naming the names `root` takes or the values that name
    // takes, and sets none after it. Main thread (the root's).
    static QString apply(QObject *root, const QStringList &assignments);

    // The writable properties the file of `root` declares, in declaration
    // order. Main thread.
    static QStringList settableNames(const QObject *root);
};
