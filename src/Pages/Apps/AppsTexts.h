/*
 * Exposes the Apps page's fixed words to QML as read-only properties, each getter reading one
 * entry through the base PageTexts text() lookup by a Key index. The constructor hands the base
 * the kTexts table from table(), whose entries run in Key order, and every property re-reads on
 * languageChanged, which this class inherits rather than declares.
 */
#pragma once

#include "Engine/PageTexts.h"

#include <QtQml/qqmlregistration.h>

namespace Tidewisp {

// The fixed words of the Apps page: English in both languages (an Arabic
// window mirrors the page but keeps its words). The failure text comes from
// the view model as it is.
class AppsTexts : public Tidewisp::PageTexts
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY languageChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY languageChanged)
    Q_PROPERTY(QString loading READ loading NOTIFY languageChanged)
    Q_PROPERTY(QString chipAll READ chipAll NOTIFY languageChanged)
    Q_PROPERTY(QString chipLarge READ chipLarge NOTIFY languageChanged)
    Q_PROPERTY(QString chipSort READ chipSort NOTIFY languageChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY languageChanged)
    Q_PROPERTY(QString ok READ ok NOTIFY languageChanged)
    Q_PROPERTY(QString clear READ clear NOTIFY languageChanged)
    Q_PROPERTY(QString remove READ remove NOTIFY languageChanged)
    Q_PROPERTY(QString removing READ removing NOTIFY languageChanged)
    Q_PROPERTY(QString refresh READ refresh NOTIFY languageChanged)
    Q_PROPERTY(QString clearSearch READ clearSearch NOTIFY languageChanged)
    Q_PROPERTY(QString scanningFiles READ scanningFiles NOTIFY languageChanged)
    Q_PROPERTY(QString noRelatedFiles READ noRelatedFiles NOTIFY languageChanged)
    Q_PROPERTY(QString selectAllSafe READ selectAllSafe NOTIFY languageChanged)
    Q_PROPERTY(QString deselectAll READ deselectAll NOTIFY languageChanged)
    Q_PROPERTY(QString appBundle READ appBundle NOTIFY languageChanged)
    Q_PROPERTY(QString relatedFiles READ relatedFiles NOTIFY languageChanged)
    Q_PROPERTY(QString total READ total NOTIFY languageChanged)
    Q_PROPERTY(QString showInFileManager READ showInFileManager NOTIFY languageChanged)

public:
    // Each enumerator's value is its entry's position in kTexts, so this order and the table's
    // order must match. The static_assert beside the table only checks that the count equals
    // ShowInFileManager + 1, so a key added after ShowInFileManager also needs that assert moved
    // to the new last key.
    enum Key {
        Title,
        Subtitle,
        SearchPlaceholder,
        Loading,
        ChipAll,
        ChipLarge,
        ChipSort,
        AlertTitle,
        Ok,
        Clear,
        Remove,
        Removing,
        Refresh,
        ClearSearch,
        ScanningFiles,
        NoRelatedFiles,
        SelectAllSafe,
        DeselectAll,
        AppBundle,
        RelatedFiles,
        Total,
        ShowInFileManager,
    };

    // Passes table() to PageTexts while the base is being built, which is why table() is static.
    // After that, every getter below reads from kTexts.
    explicit AppsTexts(QObject *parent = nullptr);

    // Each getter only looks up its key. Which of an entry's two strings text() picks is left to
    // PageTexts, and here both strings are the same English text. A getter's name must stay in
    // step with its Q_PROPERTY, since QML binds to the property.
    QString title() const { return text(Title); }
    QString subtitle() const { return text(Subtitle); }
    QString searchPlaceholder() const { return text(SearchPlaceholder); }
    QString loading() const { return text(Loading); }
    QString chipAll() const { return text(ChipAll); }
    QString chipLarge() const { return text(ChipLarge); }
    QString chipSort() const { return text(ChipSort); }
    QString alertTitle() const { return text(AlertTitle); }
    QString ok() const { return text(Ok); }
    QString clear() const { return text(Clear); }
    QString remove() const { return text(Remove); }
    QString removing() const { return text(Removing); }
    QString refresh() const { return text(Refresh); }
    QString clearSearch() const { return text(ClearSearch); }
    QString scanningFiles() const { return text(ScanningFiles); }
    QString noRelatedFiles() const { return text(NoRelatedFiles); }
    QString selectAllSafe() const { return text(SelectAllSafe); }
    QString deselectAll() const { return text(DeselectAll); }
    QString appBundle() const { return text(AppBundle); }
    QString relatedFiles() const { return text(RelatedFiles); }
    QString total() const { return text(Total); }
    QString showInFileManager() const { return text(ShowInFileManager); }

private:
    // Returns all 22 entries of kTexts as a span over the constant array.
    static std::span<const Entry> table();
};

} // namespace Tidewisp
