#pragma once

// The app's four font families each lack the other's scripts: Inter,
// Quicksand and JetBrains Mono have no Arabic, Noto Sans Arabic UI has little
// Latin. Registers each as the others' substitute, so Arabic text set in a
// Latin family, or Latin text set in the Arabic one, still uses the app's
// fonts instead of whatever the system falls back to. Idempotent.
namespace FontFallbacks {
void install();
}
