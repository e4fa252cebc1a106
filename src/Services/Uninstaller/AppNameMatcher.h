#pragma once

#include "Models/InstalledApp.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Decides whether a folder entry's name belongs to an application, by the
// application's three search terms. Names are compared as people read them:
// canonically equivalent spellings are equal (a decomposed "e" + U+0301 is
// "é"), letter case is ignored (Unicode case folding, the same under every
// locale), and accents count ("Cafe" is not "Café"). A term that stops just
// before a combining mark does not match there: the mark belongs to the
// term's last letter ("Cafe" does not match "Cafe" + U+0332).
//
// A match is also graded. In folders every program of the desktop shares
// under short plain names (~/.config, ~/.cache, ...), "contains the name"
// takes other programs' data: "R" is inside "keyrings" and "google-chrome".
// Only an exact match says the entry is the application's own there:
//   - the name or compact term, alone or followed by one extension (a dot
//     and 1 to 10 letters or digits, at least one a letter): "R", "R.log",
//     "R.desktop"; not "R.2", "R.tar.gz", "R.log.1", "R." or ".R";
//   - a reverse-DNS identifier term (three or more non-empty labels of
//     letters, digits and "-" joined by single dots), alone or followed by
//     "." and anything: "com.example.Editor.plist". An identifier such as
//     "e", "." or "org" is never one, nor is "org.gnome": two labels name a
//     whole vendor, whose every program's folder would then be exact.
// Any other match is loose. Letters are Unicode letters, digits decimal
// digits, counted by code point, after the same normalisation as above.
class AppNameMatcher
{
public:
    enum class Match { None, Loose, Exact };

    // The terms of `app`, in the order they are tried:
    //   1. its bundle identifier when it has one, else its name lower-cased
    //      (Unicode's default mapping) with every space made "-";
    //   2. its name as it is;
    //   3. its name with every space removed.
    // A term may be empty (an empty identifier, an empty name); an empty term
    // never matches. Pure; any thread.
    static QStringList searchTerms(const InstalledApp &app);

    explicit AppNameMatcher(const InstalledApp &app);

    // True when one of the terms occurs in `entryName` (see above). Pure;
    // any thread (an instance is immutable).
    bool matches(QStringView entryName) const { return match(entryName) != Match::None; }

    // How `entryName` matches the terms: Exact by the rules above, Loose for
    // any other match, None when no term occurs in it. Pure; any thread.
    Match match(QStringView entryName) const;

    // Whether `term` (in comparable form) is a reverse-DNS identifier. Pure.
    static bool isReverseDns(QStringView term);
    // Whether `suffix` is one extension: "." and 1 to 10 letters or digits,
    // at least one a letter. Pure.
    static bool isExtension(QStringView suffix);

    // `text` in the form compared: NFC, case-folded, NFC again. Pure.
    static QString comparable(QStringView text);

private:
    bool containsTerm(const QString &name) const;
    bool isExact(const QString &name) const;

    QStringList m_terms; // comparable, empty ones dropped
    QStringList m_exactNames; // the name and compact terms, comparable, non-empty
    QString m_reverseDns;     // the identifier term when it is reverse-DNS, else empty
};
