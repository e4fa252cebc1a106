pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tidewisp.Engine
import Tidewisp.Kit
import Tidewisp.Settings

// The Settings page: the title and five cards (General, Cleaning, Safety,
// Data Usage, About) in one scrolling column. Every control shows a property
// of the page's SettingsViewModel and writes through it at once; the cards
// rise in one after another each time the page is built.
Item {
    id: root
    objectName: "SettingsView"

    // The page's own view model unless one is given when the page is made.
    property SettingsViewModel viewModel: ownViewModel
    readonly property SettingsTexts texts: SettingsTexts {
        arabic: AppState.isArabic
    }
    // Drives the cards' entrance: false when built, true once shown.
    property bool isVisible: false

    SettingsViewModel {
        id: ownViewModel
        state: AppState
    }

    // Once built: the cards are made hidden and then rise in.
    Timer {
        interval: 0
        running: true
        onTriggered: root.isVisible = true
    }

    Flickable {
        id: scroll
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: content
            x: 24
            width: scroll.width - 48
            spacing: 24

            Text {
                objectName: "settingsTitle"
                Layout.fillWidth: true
                text: root.texts.title
                font: Fonts.rounded(22, Font.Bold)
                color: TidewispTheme.textPrimary
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
            }

            SettingsSection {
                objectName: "generalSection"
                Layout.fillWidth: true
                title: root.texts.general
                icon: "gearshape.2.fill"
                color: TidewispTheme.accent
                index: 0
                isVisible: root.isVisible

                SettingsRow {
                    icon: "power"
                    title: root.texts.launchAtLogin
                    ToggleSwitch {
                        objectName: "launchAtLoginSwitch"
                        isOn: root.viewModel.launchAtLogin
                        onSwitched: on => root.viewModel.launchAtLogin = on
                    }
                }
                SettingsRow {
                    icon: "menubar.rectangle"
                    title: root.texts.showInMenuBar
                    ToggleSwitch {
                        objectName: "showMenuBarSwitch"
                        isOn: root.viewModel.showMenuBar
                        onSwitched: on => root.viewModel.showMenuBar = on
                    }
                }
                SettingsRow {
                    icon: "globe"
                    title: root.texts.language
                    PopUpPicker {
                        objectName: "languagePicker"
                        width: 140
                        options: root.viewModel.languageOptions
                        value: root.viewModel.language
                        onActivated: value => root.viewModel.language = value
                    }
                }
            }

            SettingsSection {
                objectName: "cleaningSection"
                Layout.fillWidth: true
                title: root.texts.cleaning
                icon: "sparkles"
                color: SystemColors.orange
                index: 1
                isVisible: root.isVisible

                SettingsRow {
                    icon: "clock.arrow.circlepath"
                    title: root.texts.enableAutoClean
                    ToggleSwitch {
                        objectName: "autoCleanSwitch"
                        isOn: root.viewModel.autoCleanEnabled
                        onSwitched: on => root.viewModel.autoCleanEnabled = on
                    }
                }
                // Laid out only while auto clean is on; the choice stays stored.
                SettingsRow {
                    objectName: "frequencyRow"
                    visible: root.viewModel.frequencyRowShown
                    icon: "calendar"
                    title: root.texts.frequency
                    PopUpPicker {
                        objectName: "frequencyPicker"
                        width: 120
                        options: root.viewModel.frequencyOptions
                        value: root.viewModel.cleanFrequency
                        onActivated: value => root.viewModel.cleanFrequency = value
                    }
                }
            }

            SettingsSection {
                objectName: "safetySection"
                Layout.fillWidth: true
                title: root.texts.safety
                icon: "shield.checkered"
                color: SystemColors.green
                index: 2
                isVisible: root.isVisible

                SettingsRow {
                    icon: "checkmark.circle"
                    title: root.texts.confirmBeforeDeleting
                    ToggleSwitch {
                        objectName: "confirmBeforeDeleteSwitch"
                        isOn: root.viewModel.confirmBeforeDelete
                        onSwitched: on => root.viewModel.confirmBeforeDelete = on
                    }
                }
                SettingsRow {
                    icon: "externaldrive.badge.timemachine"
                    title: root.texts.keepBackup
                    ToggleSwitch {
                        objectName: "keepBackupSwitch"
                        isOn: root.viewModel.keepBackup30Days
                        onSwitched: on => root.viewModel.keepBackup30Days = on
                    }
                }
            }

            SettingsSection {
                objectName: "dataUsageSection"
                Layout.fillWidth: true
                title: root.texts.dataUsage
                icon: "chart.bar.xaxis"
                color: TidewispTheme.accent
                index: 3
                isVisible: root.isVisible

                SettingsRow {
                    icon: "antenna.radiowaves.left.and.right"
                    title: root.texts.trackDataUsage
                    ToggleSwitch {
                        objectName: "trackDataUsageSwitch"
                        isOn: root.viewModel.trackDataUsage
                        onSwitched: on => root.viewModel.trackDataUsage = on
                    }
                }
                SettingsRow {
                    icon: "speedometer"
                    title: root.texts.monthlyDataCap
                    PopUpPicker {
                        objectName: "capPicker"
                        width: 120
                        options: root.viewModel.capOptions
                        value: root.viewModel.dataCapGB
                        onActivated: value => root.viewModel.chooseDataCap(value)
                    }
                }
            }

            SettingsSection {
                objectName: "aboutSection"
                Layout.fillWidth: true
                title: root.texts.about
                icon: "info.circle.fill"
                color: SystemColors.blue
                index: 5
                isVisible: root.isVisible

                SettingsAbout {
                    viewModel: root.viewModel
                    texts: root.texts
                }
            }
        }
    }
}
