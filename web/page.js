// The page around the game: starts it with the URL's flags, keeps its store in IndexedDB, makes
// the phone's browser behave like the game's own window (touch, back, hiding, wake lock, full
// screen) and refuses a second tab of the game on the same device.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const statusLine = document.getElementById('status');
  const bar = document.querySelector('#bar div');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');
  // Where the game keeps its progress: its default data directory ($XDG_DATA_HOME/upshot).
  const dataHome = '/save';
  const dataDir = dataHome + '/upshot';
  const page = (window.upshotPage = { frames: 0, refused: false, stored: 'loading', errors: [], awake: false, times: {} });

  function show(text) {
    message.textContent = text;
    message.hidden = false;
    loading.hidden = true;
  }

  // ?autoplay&seed=4&system-language=Arabic -> --autoplay --seed 4 --system-language Arabic
  // Only flags that change how the game plays: an address is anyone's to write and share, so
  // none of it may name a file or folder of the page's store (--data-dir, --script, --record...).
  const addressFlags = new Set([
    'autoplay', 'seed', 'now', 'system-language', 'scene', 'frames', 'verbose', 'layout-digest',
    'ads-fill', 'ads-latency', 'ads-close-early',
  ]);
  function flagsFromQuery(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (!addressFlags.has(name)) {
        page.errors.push('ignored in the address: ' + name.slice(0, 40));
        continue;
      }
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // One device, one game: a second tab would write over the first's progress.
  function holdTheGame(start) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks
        .request('upshot-game', { ifAvailable: true }, (lock) => {
          if (!lock) return refuse();
          start();
          return new Promise(() => {}); // held while this page lives
        })
        .catch(() => start());
      return;
    }
    if (!('BroadcastChannel' in window)) return start();
    // Without Web Locks (a plain-http address on a phone): ask the other tabs whether one plays.
    const channel = new BroadcastChannel('upshot-game');
    let answered = false;
    channel.onmessage = (event) => {
      if (event.data === 'who plays?' && !page.refused) channel.postMessage('I play');
      if (event.data === 'I play') answered = true;
    };
    channel.postMessage('who plays?');
    setTimeout(() => (answered ? refuse() : start()), 300);
  }

  function refuse() {
    page.refused = true;
    show('Upshot is already open in another tab. Close this tab and play in the other one.');
  }

  // --- the store: IndexedDB under the data directory -------------------------------------------
  let syncing = false;
  let syncAgain = false;
  let lastStamp = '';

  // Writes the data directory to IndexedDB; one write at a time, the latest state last.
  function persist() {
    if (!window.FS || page.stored === 'none') return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) page.errors.push('saving to IndexedDB: ' + err);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }

  // What the store's files are now; a commit changes a file's time or the list of files.
  function storeStamp() {
    try {
      return FS.readdir(dataDir)
        .filter((n) => n !== '.' && n !== '..')
        .map((n) => n + ':' + FS.stat(dataDir + '/' + n).mtime.getTime())
        .join(',');
    } catch (e) {
      return '';
    }
  }

  // --- the phone's browser as the game's window ------------------------------------------------
  // The screen stays on while a run is being played (where the browser has a wake lock).
  let wakeLock = null;
  function keepAwake(playing) {
    if (playing && !wakeLock && !document.hidden && navigator.wakeLock) {
      wakeLock = 'asking';
      navigator.wakeLock.request('screen').then(
        (lock) => {
          wakeLock = lock;
          page.awake = true;
          lock.addEventListener('release', () => {
            wakeLock = null;
            page.awake = false;
          });
        },
        (e) => {
          wakeLock = null;
          page.wakeLockRefused = String(e);
        },
      );
    } else if (!playing && wakeLock && wakeLock !== 'asking') {
      wakeLock.release().catch(() => {});
    }
  }
  setInterval(() => {
    if (page.frames === 0 || document.hidden) return;
    const state = page.dump();
    keepAwake(Boolean(state && state.isStart && !state.panels.UIPausePanel));
  }, 5000);

  let backReady = false;
  function firstTouch() {
    // Browsers start sound only after a gesture.
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
    // The back gesture or button leaves a history entry of our own; browsers keep entries
    // pushed after a gesture only.
    if (!backReady) {
      backReady = true;
      history.pushState({ upshot: 'game' }, '');
    }
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach((type) =>
    window.addEventListener(type, firstTouch, { capture: true, passive: true }),
  );
  // A friend's link pasted into the page already open: only the fragment changes, the page stays
  // (browsers send popstate for it too, which is not the back gesture).
  let lastHash = location.hash;
  function linkChanged() {
    if (location.hash === lastHash) return false;
    lastHash = location.hash;
    if (window.Module && Module._upshot_page_link_changed && page.frames > 0) Module._upshot_page_link_changed();
    return true;
  }
  window.addEventListener('hashchange', linkChanged);
  window.addEventListener('popstate', () => {
    if (linkChanged()) return;
    if (window.Module && Module._upshot_page_back) Module._upshot_page_back();
    history.pushState({ upshot: 'game' }, '');
  });
  // A long press or a second finger must not open menus, zoom or scroll.
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  // Listened on the window: the event reaches it after SDL's own listener on the document has
  // queued the window's hiding, so the frame run here sees it and pauses.
  window.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      if (window.Module && Module._upshot_page_hidden && page.frames > 0) Module._upshot_page_hidden();
      persist();
      if (wakeLock && wakeLock !== 'asking') wakeLock.release().catch(() => {});
    }
  });
  window.addEventListener('pagehide', persist);

  // An offer to play full screen, in portrait, on a phone that is not yet.
  function offerFullscreen() {
    const offer = document.getElementById('fullscreen');
    const standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    const phone = matchMedia('(pointer: coarse)').matches;
    if (!phone || standalone || document.fullscreenElement || !document.documentElement.requestFullscreen) return;
    offer.hidden = false;
    document.getElementById('no-fullscreen').onclick = () => (offer.hidden = true);
    document.getElementById('go-fullscreen').onclick = () => {
      offer.hidden = true;
      document.documentElement
        .requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
        .catch(() => {});
    };
  }

  // --- the game -------------------------------------------------------------------------------
  function start() {
    if (!('WebAssembly' in window)) return show('This browser cannot run Upshot (no WebAssembly).');
    const stderr = [];
    window.Module = {
      canvas,
      arguments: flagsFromQuery(location.search),
      print: (text) => console.log(text),
      printErr: (text) => {
        stderr.push(text);
        console.warn(text);
      },
      setStatus: (text) => {
        // "Downloading data... (received/total)" from the data package
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) bar.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + '%';
        if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '').replace('Downloading data...', 'Loading…');
      },
      preRun: [
        () => {
          const { FS, IDBFS, ENV } = Module;
          ENV.UPSHOT_ASSETS = '/assets';
          ENV.ICU_DATA = '/icu';
          ENV.XDG_DATA_HOME = dataHome;
          FS.mkdirTree(dataDir);
          window.FS = FS;
          try {
            FS.mount(IDBFS, {}, dataDir);
          } catch (e) {
            page.stored = 'none';
            page.errors.push('no IndexedDB: ' + e);
            return;
          }
          Module.addRunDependency('upshot-store');
          FS.syncfs(true, (err) => {
            page.stored = err ? 'none' : 'indexeddb';
            if (err) page.errors.push('loading from IndexedDB: ' + err);
            lastStamp = storeStamp();
            Module.removeRunDependency('upshot-store');
          });
        },
      ],
      onRuntimeInitialized: () => (page.times.runtime = performance.now()),
      postMainLoop: () => {
        if (page.frames++ === 0) {
          page.times.firstFrame = performance.now();
          loading.hidden = true;
          offerFullscreen();
        }
        // After every frame that committed: a killed browser loses at most the frame in flight.
        const stamp = storeStamp();
        if (stamp !== lastStamp) {
          lastStamp = stamp;
          persist();
        }
      },
      postRun: [
        () =>
          setTimeout(() => {
            // main returned before its first frame: a bad flag, or the game could not start.
            // What the game said before its usage text; the address's query holds the flags.
            if (page.frames === 0 && !page.refused) {
              const said = stderr.slice(0, stderr.indexOf('') >= 0 ? stderr.indexOf('') : stderr.length);
              show(said.length ? 'Upshot could not start (check the address):\n' + said.join('\n') : 'Upshot stopped.');
            }
          }, 500),
      ],
      onAbort: (what) => show('Upshot stopped: ' + what),
      // F12's screenshot, saved by the game in its data directory, comes out as a download.
      upshotDownload: (file) => {
        try {
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([FS.readFile(file)], { type: 'image/png' }));
          link.download = file.split('/').pop();
          link.click();
          setTimeout(() => URL.revokeObjectURL(link.href), 30000);
          FS.unlink(file);
        } catch (e) {
          page.errors.push('screenshot: ' + e);
        }
      },
    };
    // The page's own layout is settled; SDL takes the canvas's size from it.
    for (const src of ['upshot-data.js', 'upshot.js']) {
      const script = document.createElement('script');
      script.src = src;
      script.async = false;
      document.body.appendChild(script);
    }
  }

  /// The game's state dump, with the label audit of the frame now (null before the game runs).
  page.dump = () => (window.Module && Module._upshot_dump_state && page.frames > 0
    ? JSON.parse(Module.UTF8ToString(Module._upshot_dump_state())) : null);
  page.persist = persist;
  page.syncing = () => syncing || syncAgain;

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => page.errors.push('service worker: ' + e));
  }
  history.replaceState({ upshot: 'base' }, '');
  holdTheGame(start);
})();
