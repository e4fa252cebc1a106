import QtQuick
import QtQuick.Controls
import QtTest
import Tidewisp.Engine
import Tidewisp.Home
import Tidewisp.Kit
import Tidewisp.Test
import "../support"

// The Home page's quick actions (page switches, entrance, hover) and its
// language split, on the inert shared state.
Item {
    id: host
    width: 770
    height: 900

    LayoutMirroring.enabled: AppState.isArabic
    LayoutMirroring.childrenInherit: true
    // As the shell does: the UI font follows the language.
    Binding {
        target: Fonts
        property: "language"
        value: AppState.languageCode
    }

    Component {
        id: pageComponent
        HomeView {
            width: host.width
            height: host.height
        }
    }

    // The cards whose figures change together at a refresh.
    Component {
        id: storageComponent
        HomeStorageCard { texts: HomeTexts {} }
    }
    Component {
        id: ramComponent
        HomeRamCard { texts: HomeTexts {} }
    }
    Component {
        id: headerComponent
        HomeHealthHeader { texts: HomeTexts {} }
    }
    Component {
        id: cpuComponent
        HomeCpuCard { texts: HomeTexts {} }
    }
    Component {
        id: networkComponent
        HomeNetworkCard { texts: HomeTexts {} }
    }

    PageTestCase {
        id: test
        name: "HomeView"
        when: windowShown

        function init() {
            AppState.currentLanguage = AppState.English
            AppState.selectedPage = AppState.Home
        }

        function makePage() {
            const page = createTemporaryObject(pageComponent, host, { physicalMemory: 17179869184 })
            verify(page)
            return page
        }

        function card(page, i) {
            return find(page, "quickAction" + i)
        }

        function waitForEntrance(page) {
            for (let i = 0; i < 3; ++i)
                tryCompare(card(page, i).entrance, "shown", 1, hangGuard)
        }

        function test_theColumnScrollsUnderABarMadeWhileTheWindowDraws() {
            const page = makePage()
            page.height = 400
            const scroll = find(page, "homeScroll")
            tryVerify(() => scroll.ScrollBar.vertical !== null, hangGuard)
            const bar = scroll.ScrollBar.vertical
            // On the trailing edge, over the page's height.
            compare(bar.parent, scroll)
            compare(bar.policy, ScrollBar.AsNeeded)
            compare(bar.x + bar.width, scroll.width)
            compare(bar.height, scroll.height)
            verify(bar.size < 1)
            bar.position = 0.25
            tryVerify(() => scroll.contentY > 0, hangGuard)
            scroll.contentY = 0
            tryCompare(bar, "position", 0, hangGuard)
        }

        function test_eachQuickActionSelectsItsPageOnTheSharedSpring() {
            const page = makePage()
            waitForEntrance(page)
            const expected = [AppState.SmartClean, AppState.AppUninstaller, AppState.SystemMonitor]
            for (let i = 0; i < 3; ++i) {
                AppState.selectedPage = AppState.Home
                let curveOfChange = "none"
                const seeChange = () => curveOfChange = Animations.transaction
                AppState.selectedPageChanged.connect(seeChange)
                mouseClick(card(page, i))
                AppState.selectedPageChanged.disconnect(seeChange)
                compare(AppState.selectedPage, expected[i], "card " + i)
                verify(curveOfChange === TidewispTheme.animationSpring, JSON.stringify(curveOfChange))
            }
            compare(Animations.transaction, null)
        }

        function test_cardsEnterAtStaggerPositionsFourFiveSix() {
            const page = makePage()
            // Made hidden; the page turns them visible once it has appeared.
            compare(page.isVisible, false)
            for (let i = 0; i < 3; ++i) {
                compare(card(page, i).staggerIndex, 4 + i)
                compare(card(page, i).entrance.shown, 0)
            }
            fuzzyCompare(card(page, 0).staggerDelay, 0.24, 1e-9)
            fuzzyCompare(card(page, 2).staggerDelay, 0.36, 1e-9)
            tryCompare(page, "isVisible", true)
            waitForEntrance(page)
        }

        function test_hoverGrowsTheCardAndWidensTheTileShadow() {
            const page = makePage()
            waitForEntrance(page)
            const c = card(page, 1)
            const body = find(c, "quickActionBody")
            compare(c.shadowRadius, 4)
            mouseMove(c, c.width / 2, c.height / 2)
            tryCompare(c, "isHovered", true)
            tryVerify(() => Math.abs(body.scale - 1.02) < 1e-3 && Math.abs(c.shadowRadius - 8) < 0.01, hangGuard)
            mouseMove(page, 1, 1)
            tryCompare(c, "isHovered", false)
            tryVerify(() => Math.abs(body.scale - 1) < 1e-3 && Math.abs(c.shadowRadius - 4) < 0.01, hangGuard)
            compare(find(page, "quickAction0").isHovered, false)
        }

        // The one-line texts under `item` drawn wider than the width they were given.
        function textsNarrowerThanTheirContent(item, out) {
            if (item.visible && item.text !== undefined && item.wrapMode === Text.NoWrap
                    && item.width + 0.5 < item.implicitWidth)
                out.push(item.text + ": " + item.width + " < " + item.implicitWidth)
            for (let i = 0; i < item.children.length; ++i)
                textsNarrowerThanTheirContent(item.children[i], out)
            return out
        }

        // The first refresh lands while the window is still being sized: every
        // figure still gets its full width, none sticks out of its card.
        function test_figuresKeepTheirWidthWhenARefreshMeetsAResize() {
            const cases = [
                [storageComponent, { used: 225900000000, capacity: 271000000000 }],
                [ramComponent, { ramUsage: 0.9, physicalMemory: 17179869184 * 8 }],
                [headerComponent, { score: 85, cleanedBytes: 123456789012 }],
                [cpuComponent, { cpuUsage: 0.374, temperature: 45.6 }],
                [networkComponent, { upload: 5000000000, download: 1048575 }],
            ]
            for (const [component, figures] of cases) {
                const card = createTemporaryObject(component, host, { width: 150 })
                waitForRendering(card)
                for (const k in figures)
                    card[k] = figures[k]
                card.width = 700
                waitForRendering(card)
                compare(textsNarrowerThanTheirContent(card, []), [])
            }
        }

        function test_aNewScoreRollsTheDigitsOnTheThemeSpring() {
            const page = makePage()
            const digits = page.healthHeader.scoreText
            verify(digits.rollCurve === TidewispTheme.animationSpring)
            page.healthHeader.score = 85
            tryVerify(() => digits.rollCount === 2, hangGuard, "both digits rolled")
            compare(digits.text, "85")
            tryVerify(() => Math.abs(page.healthHeader.ring.animatedProgress - 0.85) < 1e-3, hangGuard)
        }

        // A new score is the one change at rest that animates: the digits
        // roll and the ring moves. On a stepped clock the frames it makes
        // the window draw are counted: only frames that move something by
        // half a pixel or more, so the roll's and the width's tails and the
        // turns of their springs rest, and a hidden text is never laid out
        // again. (Springs that ticked the window at every frame drew 28 here.)
        function test_aNewScoreDrawsOnlyTheFramesThatShowIt() {
            const page = makePage()
            const header = page.healthHeader
            tryVerify(() => header.ring.hasAppeared, hangGuard)
            KitTestBench.takeAnimationClock()
            const drawAll = () => {
                let frames = 0
                for (let ms = 0; ms < 5000 && (KitTestBench.playing(header) || KitTestBench.frameDue(header)); ms += 16) {
                    if (KitTestBench.drawDueFrame(header))
                        ++frames
                    KitTestBench.advanceAnimations(16)
                }
                verify(!KitTestBench.playing(header), "still moving: " + KitTestBench.stillMoving(header))
                return frames
            }
            header.score = 67
            drawAll()
            const counts = []
            for (const score of [68, 71, 70]) {
                header.score = score
                counts.push(drawAll())
                compare(header.scoreText.text, String(score))
            }
            KitTestBench.releaseAnimationClock()
            for (const n of counts)
                verify(n <= 24, "a new score drew " + counts + " frames")
        }

        // The shared state publishes every figure at each refresh, changed
        // or not: a publication of the same values changes no item and
        // starts no animation, so the page at rest draws nothing.
        function test_aPublicationOfTheSameFiguresDrawsNothing() {
            const page = makePage()
            tryVerify(() => page.healthHeader.ring.hasAppeared, hangGuard)
            KitTestBench.takeAnimationClock()
            verify(KitTestBench.advanceAnimationsUntil(() => {
                KitTestBench.drawDueFrame(page)
                return !KitTestBench.playing(page) && !KitTestBench.frameDue(page)
            }, 10000) >= 0, "at rest: " + KitTestBench.stillMoving(page))
            for (const published of [AppState.healthScoreChanged, AppState.cpuUsageChanged, AppState.ramUsageChanged,
                                     AppState.totalStorageUsedChanged, AppState.totalStorageCapacityChanged,
                                     AppState.cleanedBytesChanged, AppState.networkUploadChanged,
                                     AppState.networkDownloadChanged, AppState.cpuTemperatureChanged])
                published()
            verify(!KitTestBench.frameDue(page), "a frame is due")
            verify(!KitTestBench.playing(page), "moving: " + KitTestBench.stillMoving(page))
            KitTestBench.releaseAnimationClock()
        }

        function test_arabicTranslatesMessageLabelAndActionsOnlyAndMirrors() {
            const page = makePage()
            waitForEntrance(page)
            const cardBefore = card(page, 0)
            // The English-only cards keep their look, down to their heights.
            const englishCards = ["cpuCard", "ramCard", "storageCard", "networkCard"]
            const heights = englishCards.map(n => find(page, n).height)
            AppState.currentLanguage = AppState.Arabic
            compare(englishCards.map(n => find(page, n).height), heights)
            compare(find(page, "statusLabel").font.family, Fonts.latinFamily)
            compare(find(page, "statusLabel").effectiveHorizontalAlignment, Text.AlignRight)
            compare(find(page, "statusMessage").text, "حرج — نظّف الآن!")
            compare(find(page, "healthScoreLabel").text, "معدل الصحة")
            compare(find(page, "quickActionsTitle").text, "إجراءات سريعة")
            const titles = [0, 1, 2].map(i => find(card(page, i), "quickActionTitle").text)
            compare(titles, ["تنظيف ذكي", "التطبيقات", "المراقب"])
            compare(find(card(page, 2), "quickActionSubtitle").text, "الأداء في الوقت الحقيقي")
            // The cards keep their English words.
            compare(find(page, "statusLabel").text, "Needs Attention")
            compare(find(page, "cleanedLine").text, "Cleaned: 0.0 GB")
            compare(find(find(page, "cpuCard"), "miniStatValue").text, "0%")
            compare(find(page, "ramTotal").text, "/ 16 GB")
            // Re-worded in place, laid out right to left: Smart Clean at the right.
            verify(card(page, 0) === cardBefore)
            const x = i => card(page, i).mapToItem(page, 0, 0).x
            tryVerify(() => x(0) > x(2), hangGuard, "Smart Clean laid out at the right")
            AppState.currentLanguage = AppState.English
            compare(find(page, "quickActionTitle").text, "Smart Clean")
            tryVerify(() => x(0) < x(2), hangGuard, "and back at the left")
        }
    }
}
