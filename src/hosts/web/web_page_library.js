// What the web host calls in the page (web_page.h); the page itself is VrkPage (web_page.js).
mergeInto(LibraryManager.library, {
  vrk_page_wait: function (milliseconds, untilAnimationFrame, untilInput) {
    return Asyncify.handleAsync(() => VrkPage.wait(milliseconds, untilAnimationFrame, untilInput));
  },
  vrk_page_take_key: function (code, size) {
    const change = VrkPage.takeKey();
    if (!change) return 0;
    stringToUTF8(change.code, code, size);
    return change.pressed ? 1 : 2;
  },
  vrk_page_restart_requested: function () {
    return VrkPage.restartRequested() ? 1 : 0;
  },
  vrk_page_load_data_file__deps: ['$DosDirectory'],
  vrk_page_load_data_file: function () {
    return Asyncify.handleAsync(async () => {
      DosDirectory.file = (await VrkPage.dataFile()) || null;
    });
  },
  vrk_page_set_graphics: function (graphics) {
    VrkPage.setGraphics(graphics !== 0);
  },
  vrk_page_present: function (pixels, bytes, border) {
    VrkPage.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, bytes), border);
  },
  vrk_page_show_text: function (json, readMilliseconds) {
    VrkPage.showText(UTF8ToString(json), readMilliseconds);
  },
  vrk_page_set_state: function (state) {
    VrkPage.setState(UTF8ToString(state));
  },
  vrk_page_show_end: function (status, text) {
    VrkPage.showEnd(status, UTF8ToString(text));
  },
});
