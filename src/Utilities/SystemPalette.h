#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The system palette as QML sees it (`SystemColors.orange` ...): the same
// table the engines colour their records with, plus the three plain colours
// views need. Constant; main thread.
class SystemPalette : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemColors)
    QML_SINGLETON
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor yellow READ yellow CONSTANT)
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor purple READ purple CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(QColor indigo READ indigo CONSTANT)
    Q_PROPERTY(QColor brown READ brown CONSTANT)
    Q_PROPERTY(QColor gray READ gray CONSTANT)
    Q_PROPERTY(QColor cyan READ cyan CONSTANT)
    Q_PROPERTY(QColor mint READ mint CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    Q_PROPERTY(QColor clear READ clear CONSTANT)

public:
    explicit SystemPalette(QObject *parent = nullptr);

    QColor orange() const;
    QColor red() const;
    QColor green() const;
    QColor blue() const;
    QColor yellow() const;
    QColor teal() const;
    QColor purple() const;
    QColor pink() const;
    QColor indigo() const;
    QColor brown() const;
    QColor gray() const;
    QColor cyan() const;
    QColor mint() const;
    QColor white() const { return QColor(0xFF, 0xFF, 0xFF); }
    QColor black() const { return QColor(0, 0, 0); }
    QColor clear() const { return QColor(Qt::transparent); }

    // The colour of a safety rating (Models.Safe, Models.Caution,
    // Models.Unsafe): green, orange, red; green for anything else.
    Q_INVOKABLE QColor safetyColor(int level) const;
};
