# Sourced by scripts/wine-root, which makes it, and tests/wine/wine_root/enter, which runs Wine in
# it: where the Debian 13 root that holds the suite's Wine lives. One per machine, outside any
# checkout, so that every clone and worktree shares it; QUILLORA_WINE_ROOT puts it elsewhere.
wine_root=${QUILLORA_WINE_ROOT:-/var/cache/quillora/debian13-wine}
# What the root's Wine is: Debian 13's release, and the packages that make it whole. A root made
# for another list is made again (scripts/wine-root keeps the list in the root to compare).
wine_root_suite=trixie
wine_root_packages=(
    # Wine 10: the loader, the 64-bit programs and wineserver
    wine wine64
    # what the launcher's runs need beside it: Media Foundation's MP3 decoder through GStreamer,
    # ALSA's and PulseAudio's client libraries for the audio drivers, X's extensions for windows,
    # screens and input, and Wine's own fonts
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good libasound2t64 libpulse0
    libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxext6 libxfixes3 libxrender1 libxxf86vm1
    libgl1 libvulkan1 fonts-wine
    # a session bus for a run as another user (run_launcher --as), started inside the root
    dbus-daemon
)
