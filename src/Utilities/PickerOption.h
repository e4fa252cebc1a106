#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One choice of a kit `PopUpPicker`: the label the list shows and the value
// its `activated` hands back. The value keeps the type of the setting it
// stands for (a language number, a frequency name, gigabytes), so one picker
// serves them all; the picker compares it with its own `value` strictly.
//     PopUpPicker { options: vm.capOptions; value: vm.dataCapGB }
// A plain value: any thread.
struct PickerOption
{
    Q_GADGET
    QML_VALUE_TYPE(pickerOption)
    Q_PROPERTY(QVariant value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QVariant value;
    QString label;

    friend bool operator==(const PickerOption &, const PickerOption &) = default;
};
