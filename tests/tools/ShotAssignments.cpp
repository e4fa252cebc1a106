/*
 * Applies --set assignments to a shot's root object through Qt's meta-object system: settableNames
 * lists the writable properties the root's own QML type adds, and apply checks each name against
 * that list and each value against an optional <name>Values list before setting the value as a
 * string.
 */
#include "ShotAssignments.h"

#include <QJSValue>
#include <QMetaProperty>
#include <QVariant>

namespace {

const QString kValuesSuffix = QStringLiteral("Values");

} // namespace

QStringList ShotAssignments::settableNames(const QObject *root)
{
    QStringList names;
    const QMetaObject *meta = root->metaObject();
    // Starting at propertyOffset skips inherited properties, so a base type's width or title
    // cannot be set.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable())
            names << QString::fromLatin1(property.name());
    }
    return names;
}

QString ShotAssignments::apply(QObject *root, const QStringList &assignments)
{
    const QStringList names = settableNames(root);
    for (const QString &assignment : assignments) {
        // parse has refused assignments with no name before "=", so eq is at least 1 here.
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        const QString name = assignment.left(eq);
        const QString value = assignment.mid(eq + 1);
        if (!names.contains(name)) {
            return QStringLiteral("cannot set \"%1\": this view takes %2")
                .arg(name, names.isEmpty() ? QStringLiteral("no --set") : names.join(QStringLiteral(", ")));
        }
        QVariant allowed = root->property((name + kValuesSuffix).toUtf8().constData());
        // A list declared in QML may arrive wrapped in a QJSValue; unwrapping it lets toStringList
        // see its texts.
        if (allowed.metaType() == QMetaType::fromType<QJSValue>())
            allowed = allowed.value<QJSValue>().toVariant();
        if (allowed.isValid()) {
            const QStringList values = allowed.toStringList();
            if (!values.contains(value))
                return QStringLiteral("cannot set %1 to \"%2\": it takes %3").arg(name, value, values.join(QStringLiteral(", ")));
        }
        if (!root->setProperty(name.toUtf8().constData(), value))
            return QStringLiteral("cannot set %1 to \"%2\"").arg(name, value);
    }
    return {};
}
