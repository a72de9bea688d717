// The page's side of the browser shell (see page_glue.h): the canvas, art and fonts, sound,
// local storage, the history guard for the back gesture, the exit service's question, the
// probe and the address bar; and moving a house in and out as a save file.
mergeInto(LibraryManager.library, {
  // For the page's tests and benches: the rasters' bytes against their budget.
  $WH__postset: 'Module["whRasters"] = function () {' +
    ' return {bytes: WH.rasterBytes, budget: WH.rasterBudget()}; };',
  $WH: {
    canvas: null,
    ctx: null,
    frame: 0,
    settle: false,
    art: null,             // id -> {img, state, rasters: Map("WxH" -> {canvas, used}), lastNew}
    rasterBytes: 0,
    gone: false,           // the page is being left
    leaveArmed: false,     // the question's buttons have their listeners
    fonts: 0,              // 0: not asked for, 1: loading, 2: ready (or given up on)
    audio: null,           // {ctx, master, effects: Map, music: Map, current}
    volume: 1,
    str: function (ptr) { return UTF8ToString(ptr); },
    out: function (s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
    // Rasters held at once, in bytes. Above the budget the least recently drawn go, down to
    // three quarters of it, but never one drawn in the last kRasterKeepFrames frames: what is
    // on screen, and what a swipe or an animation drew a moment ago and is about to draw again.
    //
    // The budget follows the device. Art is rasterised at the size it shows in device pixels,
    // so a screenful of it costs the pixels of the screen the stage can fill: the screen
    // (screen.width x screen.height) with the stage fitted into it, times devicePixelRatio
    // squared, 4 bytes each. The four rooms with their layers take about nine of those; the
    // budget is kRasterScreens, so the rooms and a window or two over them come back without
    // rasterising again. It is never more than a sixteenth of the memory the device reports
    // (navigator.deviceMemory, in GB, rounded to a power of two: Chromium tells it, Firefox
    // and Safari don't, and 4 GB is taken), and always within kRasterFloor (a small screen and
    // what it animates) and kRasterCeiling. It is read again at each eviction: a phone turned
    // on its side, or a window moved to another display, changes it.
    kRasterScreens: 16,
    kRasterFloor: 48 * 1024 * 1024,
    kRasterCeiling: 512 * 1024 * 1024,
    kRasterKeepFrames: 60,
    rasterBudget: function () {
      var ratio = window.devicePixelRatio || 1;
      var fit = Math.min((screen.width || 405) / 405, (screen.height || 720) / 720);
      var screenful = 405 * 720 * fit * fit * ratio * ratio * 4;
      var memory = (navigator.deviceMemory || 4) * 1024 * 1024 * 1024 / 16;
      var budget = Math.min(WH.kRasterScreens * screenful, memory);
      return Math.round(Math.max(WH.kRasterFloor, Math.min(WH.kRasterCeiling, budget)));
    },
    evict: function () {
      if (WH.rasterBytes <= WH.kRasterFloor) return;
      var budget = WH.rasterBudget();
      if (WH.rasterBytes <= budget) return;
      var all = [];
      WH.art.forEach(function (a) {
        a.rasters.forEach(function (r, key) { all.push({a: a, key: key, r: r}); });
      });
      all.sort(function (x, y) { return x.r.used - y.r.used; });
      for (var i = 0; i < all.length && WH.rasterBytes > budget * 0.75; ++i) {
        if (WH.frame - all[i].r.used < WH.kRasterKeepFrames) break;
        all[i].a.rasters.delete(all[i].key);
        WH.rasterBytes -= all[i].r.canvas.width * all[i].r.canvas.height * 4;
        all[i].r.canvas.width = all[i].r.canvas.height = 0;
      }
    },
    // Art: the SVG's bytes (fetched ahead as a blob), its image while it is in use, and its
    // rasters at the sizes it was drawn. A decoded SVG image costs the browser work at every
    // animation frame, so images not drawn for a while are let go; their rasters stay.
    blobs: null,           // id -> object URL of the SVG's bytes
    // The state of art `id`, loading it at the first ask: 0 just asked for, 1 loading, 2 ready,
    // 3 failed.
    loadArt: function (id) {
      var a = WH.art.get(id);
      if (!a) {
        a = {img: null, state: 1, rasters: new Map(), lastNew: -100, drawn: WH.frame};
        WH.art.set(id, a);
        WH.imageFor(id, a);
        return 0;
      }
      return a.state;
    },
    imageFor: function (id, a) {
      var img = new Image();
      a.img = img;
      a.loading = true;
      img.decoding = 'async';
      img.onload = function () {
        // Decoded before it is first drawn, so drawing never waits on it.
        var done = function () {
          a.loading = false;
          if (a.img !== img) return;
          a.state = 2;
          _wh_on_art_loaded();
        };
        if (img.decode) img.decode().then(done, done); else done();
      };
      img.onerror = function () {
        a.loading = false;
        if (a.img !== img) return;
        a.img = null;
        if (a.state !== 2) {
          a.state = 3;
          console.log('whiskerhouse: art ' + id + ' is missing or broken');
        }
        _wh_on_art_loaded();
      };
      var set = function () { img.src = WH.blobs.get(id) || ('art/' + id + '.svg'); };
      // Bytes already on their way are waited for rather than fetched twice.
      var wait = !WH.blobs.has(id) && WH.blobWait && WH.blobWait.get(id);
      if (wait) wait.then(set); else set();
    },
    // Lets go of images not drawn for two seconds.
    restImages: function () {
      if (WH.frame % 60) return;
      WH.art.forEach(function (a) {
        if (a.img && !a.loading && a.state === 2 && a.rasters.size && WH.frame - a.drawn > 120) {
          a.img.src = '';
          a.img = null;
        }
      });
    },
    audioContext: function () {
      if (WH.audio) return WH.audio;
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      var ctx = new Ctx();
      var master = ctx.createGain();
      master.gain.value = WH.volume;
      master.connect(ctx.destination);
      WH.audio = {ctx: ctx, master: master, effects: new Map(), music: new Map(), current: null};
      return WH.audio;
    },
    // Fetches and decodes a sound once; calls back with the buffer, or null.
    sound: function (cache, url, then) {
      var au = WH.audioContext();
      if (!au) return then(null);
      var entry = cache.get(url);
      if (!entry) {
        entry = {buffer: null, done: false, waiting: []};
        cache.set(url, entry);
        fetch(url).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        }).then(function (bytes) {
          return new Promise(function (ok, fail) { au.ctx.decodeAudioData(bytes, ok, fail); });
        }).then(function (buffer) {
          entry.buffer = buffer;
        }).catch(function (e) {
          console.log('whiskerhouse: sound ' + url + ' does not play: ' + e);
        }).then(function () {
          entry.done = true;
          entry.waiting.forEach(function (f) { f(entry.buffer); });
          entry.waiting = [];
        });
      }
      if (entry.done) then(entry.buffer); else entry.waiting.push(then);
    },

    // --- moving a house: the page's control, its menu, the question and the notes

    svgNS: 'http://www.w3.org/2000/svg',
    // A house button drawn into `el` at w x h (its viewBox): the face in its colour over a lip
    // in the colour's shade, the label in milk at `size`.
    looks: {sage: ['#A8CC96', '#86AE75'], rose: ['#E07A6F', '#C2604F']},
    drawButton: function (el, w, h, size) {
      var look = WH.looks[el.dataset.look] || WH.looks.sage;
      var svg = document.createElementNS(WH.svgNS, 'svg');
      svg.setAttribute('viewBox', '0 0 ' + w + ' ' + h);
      svg.setAttribute('aria-hidden', 'true');
      var rect = function (parent, y, fill) {
        var r = document.createElementNS(WH.svgNS, 'rect');
        [['x', 3], ['y', y], ['width', w - 6], ['height', h - 14], ['rx', 28], ['fill', fill],
          ['stroke', '#5A3E36'], ['stroke-width', 6]].forEach(function (a) {
          r.setAttribute(a[0], a[1]);
        });
        parent.appendChild(r);
      };
      rect(svg, 11, look[1]);
      var face = document.createElementNS(WH.svgNS, 'g');
      face.setAttribute('class', 'face');
      rect(face, 3, look[0]);
      var t = document.createElementNS(WH.svgNS, 'text');
      [['x', w / 2], ['y', (h - 14) / 2 + 3 + size * 0.35], ['font-size', size],
        ['text-anchor', 'middle'],
        ['fill', '#FFFDF8']].forEach(function (a) { t.setAttribute(a[0], a[1]); });
      t.textContent = el.dataset.label;
      face.appendChild(t);
      svg.appendChild(face);
      el.appendChild(svg);
      el.setAttribute('aria-label', el.dataset.label);
    },
    // The question's panel in stage units: milk with its oat lip and ink outline, a paw on top.
    drawPanel: function (svg, x, y, w, h) {
      var add = function (parent, tag, attrs) {
        var e = document.createElementNS(WH.svgNS, tag);
        Object.keys(attrs).forEach(function (k) { e.setAttribute(k, attrs[k]); });
        parent.appendChild(e);
        return e;
      };
      var box = {x: x, y: y, width: w, height: h, rx: 40};
      add(add(svg, 'clipPath', {id: svg.id + '-clip'}), 'rect', box);
      var inside = add(svg, 'g', {'clip-path': 'url(#' + svg.id + '-clip)'});
      add(inside, 'rect', Object.assign({}, box, {fill: '#F1DFC6'}));
      add(inside, 'rect', Object.assign({}, box, {x: x - 10, y: y - 10, fill: '#FFFDF8'}));
      add(svg, 'rect', Object.assign({}, box, {fill: 'none', stroke: '#5A3E36',
        'stroke-width': 6, 'stroke-linejoin': 'round'}));
      var paw = add(svg, 'g', {fill: '#F6B3AA', stroke: '#5A3E36', 'stroke-width': 4});
      var cx = x + w / 2, top = y + 54;
      add(paw, 'ellipse', {cx: cx, cy: top + 27, rx: 18, ry: 15});
      [[-28, 0], [-9, -13], [9, -13], [28, 0]].forEach(function (d) {
        add(paw, 'circle', {cx: cx + d[0], cy: top + d[1], r: 8});
      });
    },
    // One of the shell's save functions, with the text (up to a megabyte) on the heap rather
    // than the stack.
    carryCall: function (fn, text) {
      var p = 0;
      if (text !== undefined) {
        var n = lengthBytesUTF8(text) + 1;
        p = _malloc(n);
        stringToUTF8(text, p, n);
      }
      try {
        return UTF8ToString(fn(p));
      } finally {
        if (p) _free(p);
      }
    },
    // Closes the menu or the question (as Keep); true when one was open.
    closeCarry: function () {
      var menu = document.getElementById('carry-menu');
      var ask = document.getElementById('carry-ask');
      if (!menu || !ask) return false;
      var open = !menu.hidden || !ask.hidden;
      menu.hidden = true;
      ask.hidden = true;
      document.getElementById('carry-btn').setAttribute('aria-expanded', 'false');
      WH.carryReplace = null;
      if (open && document.activeElement) document.activeElement.blur();
      return open;
    },
    // The question over the stage: `replace` is called on Replace; with none it is a note
    // with OK.
    carryAsk: function (text, replace) {
      var ask = document.getElementById('carry-ask');
      document.getElementById('carry-text').textContent = text;
      ask.classList.toggle('telling', !replace);
      WH.carryReplace = replace || null;
      ask.hidden = false;
      ask.firstElementChild.focus({preventScroll: true});
    },
    carryExport: function () {
      var out = WH.carryCall(_wh_save_export);
      var nl = out.indexOf('\n');
      if (out.slice(0, nl) !== 'ok') return WH.carryAsk(out.slice(nl + 1));
      var d = new Date();
      var two = function (n) { return (n < 10 ? '0' : '') + n; };
      var name = 'whiskerhouse-save-' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' +
        two(d.getDate()) + '.txt';
      var url = URL.createObjectURL(new Blob([out.slice(nl + 1)], {type: 'text/plain'}));
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    },
    carryImport: function (file) {
      // One byte past the largest save is enough for the game to say the file is too large.
      file.slice(0, 1048577).text().then(function (text) {
        var why = WH.carryCall(_wh_save_check, text);
        if (why) return WH.carryAsk(why);
        WH.carryAsk('Replace this house with the one in ' + file.name + '?', function () {
          var failed = WH.carryCall(_wh_save_import, text);
          if (failed) WH.carryAsk(failed);
        });
      }, function (e) {
        WH.carryAsk('The file could not be read: ' + e + '.');
      });
    },
    installCarry: function () {
      var btn = document.getElementById('carry-btn');
      var menu = document.getElementById('carry-menu');
      var file = document.getElementById('carry-file');
      var ask = document.getElementById('carry-ask');
      if (!btn) return;
      WH.drawPanel(document.getElementById('carry-panel'), 63, 420, 594, 460);
      ['carry-keep', 'carry-replace', 'carry-ok'].forEach(function (id) {
        WH.drawButton(document.getElementById(id), 240, 108, 40);
      });
      ['carry-export', 'carry-import'].forEach(function (id) {
        WH.drawButton(document.getElementById(id), 532, 120, 36);
      });
      btn.addEventListener('click', function (e) {
        e.preventDefault();
        var opening = menu.hidden;
        WH.closeCarry();
        menu.hidden = !opening;
        btn.setAttribute('aria-expanded', opening ? 'true' : 'false');
      });
      document.getElementById('carry-export').addEventListener('click', function (e) {
        e.preventDefault();
        WH.closeCarry();
        WH.carryExport();
      });
      document.getElementById('carry-import').addEventListener('click', function (e) {
        e.preventDefault();
        WH.closeCarry();
        file.value = '';  // the same file may be chosen again
        file.click();
      });
      file.addEventListener('change', function () {
        if (file.files && file.files[0]) WH.carryImport(file.files[0]);
      });
      document.getElementById('carry-keep').addEventListener('click', function (e) {
        e.preventDefault();
        WH.closeCarry();
      });
      document.getElementById('carry-ok').addEventListener('click', function (e) {
        e.preventDefault();
        WH.closeCarry();
      });
      document.getElementById('carry-replace').addEventListener('click', function (e) {
        e.preventDefault();
        var replace = WH.carryReplace;
        WH.closeCarry();
        if (replace) replace();
      });
      // A touch anywhere else closes the menu.
      window.addEventListener('pointerdown', function (e) {
        if (!menu.hidden && !menu.contains(e.target) && !btn.contains(e.target)) WH.closeCarry();
      }, {capture: true});
      // Escape closes the menu or the question (as Keep) and goes no further: the game would
      // hear it as the back key.
      document.addEventListener('keydown', function (e) {
        if (e.key !== 'Escape' || (menu.hidden && ask.hidden)) return;
        e.preventDefault();
        e.stopPropagation();
        WH.closeCarry();
      }, {capture: true});
    },

    // --- the page on the phone: the canvas on what the player sees, the house held by one tab

    // The canvas's rectangle in client pixels: the visual viewport (a toolbar showing makes it
    // shorter than the layout viewport) less the safe area's insets. It places the canvas, and
    // the page's questions over the stage, there; in landscape on a phone the hint to turn it
    // shows.
    fit: function () {
      var vv = window.visualViewport;
      var vw = vv ? vv.width : window.innerWidth, vh = vv ? vv.height : window.innerHeight;
      var left = vv ? vv.offsetLeft : 0, top = vv ? vv.offsetTop : 0;
      var safe = document.getElementById('safe-area');
      var cs = safe ? getComputedStyle(safe) : null;
      var inset = function (side) { return cs ? parseFloat(cs['padding' + side]) || 0 : 0; };
      var l = inset('Left'), t = inset('Top'), rr = inset('Right'), b = inset('Bottom');
      var r = {left: left + l, top: top + t, width: Math.max(1, vw - l - rr),
               height: Math.max(1, vh - t - b)};
      var st = WH.canvas.style, px = function (v) { return v + 'px'; };
      st.left = px(r.left);
      st.top = px(r.top);
      st.width = px(r.width);
      st.height = px(r.height);
      // The stage's box inside it, as the letterbox places it, for the questions over it.
      var s = Math.min(r.width / 720, r.height / 1280);
      var root = document.documentElement.style;
      root.setProperty('--stage-w', px(720 * s));
      root.setProperty('--stage-h', px(1280 * s));
      root.setProperty('--stage-x', px(r.left + r.width / 2));
      root.setProperty('--stage-y', px(r.top + r.height / 2));
      var turn = document.getElementById('turn');
      if (turn) {
        var phone = window.matchMedia && matchMedia('(pointer: coarse)').matches;
        turn.hidden = !(phone && vw > vh);
      }
      WH.fitted = r;
      return r;
    },

    // The house is one tab's at a time: `ours` runs once it is this tab's, `waiting` first
    // when another tab holds it. Web Locks hold it until the tab is gone; without them, tabs
    // ask each other over a BroadcastChannel.
    claimHouse: function (waiting, ours) {
      var name = 'whiskerhouse-house';
      var started = false;
      var forever = function () {
        if (!started) ours();
        started = true;
        return new Promise(function () {});  // held while the page lives
      };
      if (navigator.locks && navigator.locks.request) {
        // A browser that refuses the lock (a sandboxed frame) still plays, as before locks.
        var refused = function (e) {
          console.log('whiskerhouse: the house could not be held for this tab (' + e + ')');
          forever();
        };
        navigator.locks.request(name, {ifAvailable: true}, function (lock) {
          if (lock) return forever();
          waiting();
          navigator.locks.request(name, forever).catch(refused);
        }).catch(refused);
        return;
      }
      if (!window.BroadcastChannel) return ours();
      var ch = new BroadcastChannel(name);
      var me = Math.random(), mine = false, asking = false, heard = false, told = false;
      var ask = function () {
        if (mine || asking) return;
        asking = true;
        heard = false;
        ch.postMessage({what: 'ask', id: me});
        setTimeout(function () {
          asking = false;
          if (mine) return;
          if (heard) {
            if (!told) waiting();
            told = true;
            return;
          }
          mine = true;
          clearInterval(again);
          ours();
        }, 1000);  // a tab busy drawing, or behind another, may take a while to answer
      };
      ch.onmessage = function (e) {
        var m = e.data || {};
        if (m.what === 'ask' && mine) ch.postMessage({what: 'held'});
        else if (m.what === 'held' && !mine) heard = true;
        // Two tabs asking at once: the one with the smaller number goes first.
        else if (m.what === 'ask' && asking && m.id < me) heard = true;
        else if (m.what === 'free' && !mine) setTimeout(ask, Math.random() * 100);
      };
      // A tab that died says nothing: ask again now and then.
      var again = setInterval(ask, 2000);
      window.addEventListener('pagehide', function () {
        if (mine) ch.postMessage({what: 'free'});
      });
      // Back from the back-forward cache, the house may be another tab's by now: ask again.
      window.addEventListener('pageshow', function (e) {
        if (e.persisted && mine) location.reload();
      });
      ask();
    },

    // The save's second copy: IndexedDB "whiskerhouse", store "save", one text under the
    // save's key. Opened once; a failure is logged once and costs nothing else.
    copyKey: 'whiskerhouse',
    copyDb: null,
    copyNext: null,
    copyBusy: false,
    copyFailed: false,
    copyOff: false,  // the copy could not be read: never written over blind
    copyFail: function (what, e) {
      if (WH.copyFailed) return;
      WH.copyFailed = true;
      console.log('whiskerhouse: the save\'s second copy (IndexedDB) ' + what + ': ' +
        (e && (e.message || e.name) || e) + '; the save in local storage goes on alone');
    },
    openCopy: function () {
      if (WH.copyDb) return WH.copyDb;
      WH.copyDb = new Promise(function (ok, fail) {
        if (!window.indexedDB) return fail(new Error('there is no IndexedDB'));
        var req = indexedDB.open('whiskerhouse', 1);
        req.onupgradeneeded = function () { req.result.createObjectStore('save'); };
        req.onsuccess = function () { ok(req.result); };
        req.onerror = function () { fail(req.error); };
        req.onblocked = function () { fail(new Error('another tab holds an older version')); };
      });
      return WH.copyDb;
    },
    // The copy's text, or null; a copy that cannot be read is never written over.
    readCopy: function () {
      var read = WH.openCopy().then(function (db) {
        return new Promise(function (ok, fail) {
          var req = db.transaction('save', 'readonly').objectStore('save').get(WH.copyKey);
          req.onsuccess = function () {
            ok(typeof req.result === 'string' ? req.result : null);
          };
          req.onerror = function () { fail(req.error); };
        });
      });
      var slow = new Promise(function (ok, fail) {
        setTimeout(function () { fail(new Error('no answer within 10 s')); }, 10000);
      });
      return Promise.race([read, slow]).catch(function (e) {
        WH.copyOff = true;
        WH.copyFail('could not be read', e);
        return null;
      });
    },
    // The newest text only: a write still on its way is followed by the last one asked.
    writeCopy: function (text) {
      if (WH.copyOff) return;
      WH.copyNext = text;
      if (WH.copyBusy) return;
      WH.copyBusy = true;
      WH.openCopy().then(function (db) {
        var t = WH.copyNext;
        WH.copyNext = null;
        return new Promise(function (ok, fail) {
          var tx = db.transaction('save', 'readwrite');
          tx.objectStore('save').put(t, WH.copyKey);
          tx.oncomplete = ok;
          tx.onabort = tx.onerror = function () { fail(tx.error); };
        });
      }).catch(function (e) {
        WH.copyFail('was not written', e);
      }).then(function () {
        WH.copyBusy = false;
        if (WH.copyNext !== null) WH.writeCopy(WH.copyNext);
      });
    },
  },

  wh_page_install__deps: ['$WH'],
  wh_page_install: function () {
    WH.art = new Map();
    WH.blobs = new Map();
    WH.canvas = document.getElementById('stage');
    WH.ctx = WH.canvas.getContext('2d', {alpha: false});
    // Browsers start audio only from a user's gesture: the first touch, click or key.
    var unlock = function () {
      var au = WH.audioContext();
      if (au && au.ctx.state !== 'running') au.ctx.resume();
    };
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (t) {
      window.addEventListener(t, unlock, {capture: true, passive: true});
    });
    window.addEventListener('pagehide', function () { WH.gone = true; _wh_on_pagehide(); });
    // Sound rests while the page is hidden and goes on when it shows.
    document.addEventListener('visibilitychange', function () {
      var au = WH.audio;
      if (!au) return;
      if (document.hidden) {
        WH.audioWasRunning = au.ctx.state === 'running';
        if (WH.audioWasRunning) au.ctx.suspend();
      } else if (WH.audioWasRunning) {
        au.ctx.resume();
      }
    });
    // A toolbar coming or going, the keyboard, a turn: the canvas fits again at the next frame;
    // the hint and the questions' box follow at once.
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', WH.fit);
      window.visualViewport.addEventListener('scroll', WH.fit);
    }
    window.addEventListener('resize', WH.fit);
    // The back gesture: a guard entry in the history, so going back first reaches the game.
    // A reload stays on the guard it had: no second one.
    if (!(history.state && history.state.whiskerhouse)) history.pushState({whiskerhouse: 1}, '');
    window.addEventListener('popstate', function () {
      // The house's menu or question closes first, as the back key closes a window in the game.
      if (WH.closeCarry()) {
        history.pushState({whiskerhouse: 1}, '');
        return;
      }
      _wh_on_back_gesture();
    });
    WH.installCarry();
    ['elsewhere-panel', 'turn-panel'].forEach(function (id) {
      var svg = document.getElementById(id);
      if (svg) WH.drawPanel(svg, 8, 8, 584, 324);
    });
    WH.fit();
    Module.whAudioState = function () { return WH.audio ? WH.audio.ctx.state : 'none'; };
    // For tests: seconds into the music's file as it plays now (null while none plays).
    Module.whMusicAt = function () {
      var au = WH.audio;
      return au && au.current && au.current.src ? au.ctx.currentTime - au.current.at : null;
    };
    // Everything the house may show is fetched in the background once the first frame is up,
    // in the order of need: the font; the art in packs (many pictures a fetch), the start's,
    // then the tutorial's for a new player or the house's for one who has played, then the
    // rest; the effects once the first screens' art is in; music once all the art is
    // (WH.prefetched). Resolves when the art is in.
    WH.prefetched = new Promise(function (done) { WH.prefetchedDone = done; });
    WH.blobWait = new Map();  // id -> the fetch of its bytes, while it is on its way
    // The splashes' bytes, which the page fetched before the game started.
    if (window.whWorker && whWorker.early) {
      whWorker.early.forEach(function (url, id) {
        WH.blobWait.set(id, url.then(function (u) {
          if (u) WH.blobs.set(id, u);
          WH.blobWait.delete(id);
        }));
      });
    }
    Module.whPrefetch = function (list) {
      if (document.fonts) {
        ['16px "WH Sans"', 'bold 16px "WH Sans"'].forEach(function (f) {
          document.fonts.load(f).catch(function () {});  // wh_fonts_ready tells of a failure
        });
      }
      var played = false;
      try {
        played = Module.ccall('wh_query', 'string', ['string'], ['get ft']) === 'true';
      } catch (e) {}
      var rank = {start: 0, tutorial: played ? 2 : 1, house: played ? 1 : 2, rest: 3};
      var packs = (list.packs || []).slice().sort(function (x, y) {
        var at = function (p) { return p.group in rank ? rank[p.group] : 3; };
        return at(x) - at(y);
      });
      // Every picture of every pack is on its way from now: a screen that asks for one
      // waits for its pack rather than fetching it alone.
      var arrived = packs.map(function (pack) {
        var got;
        var wait = new Promise(function (ok) { got = ok; });
        pack.ids.forEach(function (id) {
          if (!WH.blobs.has(id) && !WH.blobWait.has(id)) WH.blobWait.set(id, wait);
        });
        return got;
      });
      var effects = function () {
        // The effects decoded ahead, in the form this browser plays (the page chose it).
        var au = WH.audioContext();
        if (au && Module.whSounds) {
          Object.keys(Module.whSounds).forEach(function (name) {
            WH.sound(au.effects, Module.whSounds[name], function () {});
          });
        }
      };
      var one = function (k) {
        if (k === 2) effects();  // the start's and the first screen's art are in
        if (k >= packs.length) return Promise.resolve();
        var pack = packs[k];
        return fetch(pack.file).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.json();
        }).then(function (texts) {
          Object.keys(texts).forEach(function (id) {
            if (WH.blobs.has(id)) return;
            var blob = new Blob([texts[id]], {type: 'image/svg+xml'});
            WH.blobs.set(id, URL.createObjectURL(blob));
          });
        }).catch(function (e) {
          console.log('whiskerhouse: ' + pack.file + ' did not come (' + e + ')');
        }).then(function () {
          // A picture the pack did not bring is fetched alone when asked for.
          pack.ids.forEach(function (id) { WH.blobWait.delete(id); });
          arrived[k]();
          return one(k + 1);
        });
      };
      return one(0).then(function () {
        if (packs.length < 2) effects();
        WH.prefetchedDone();
      });
    };
  },

  wh_page_fit_canvas__deps: ['$WH'],
  wh_page_fit_canvas: function (wp, hp, rp, lp, tp) {
    // The rectangle as the last fit left it: the page fits again on every resize, and a fit
    // on every look of the loop would restyle the page each time.
    var r = WH.fitted || WH.fit();
    var ratio = window.devicePixelRatio || 1;
    var cw = Math.max(1, Math.round(r.width * ratio));
    var ch = Math.max(1, Math.round(r.height * ratio));
    var changed = WH.canvas.width !== cw || WH.canvas.height !== ch;
    if (changed) {
      WH.canvas.width = cw;
      WH.canvas.height = ch;
    }
    HEAP32[wp >> 2] = cw;
    HEAP32[hp >> 2] = ch;
    HEAPF64[rp >> 3] = cw / Math.max(1, r.width);
    HEAPF64[lp >> 3] = r.left;
    HEAPF64[tp >> 3] = r.top;
    return changed ? 1 : 0;
  },

  wh_page_claim_house__deps: ['$WH'],
  wh_page_claim_house: function () {
    var note = document.getElementById('elsewhere');
    WH.claimHouse(function () {
      if (note) note.hidden = false;
      // The loading note has nothing to say while the house is elsewhere.
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = true;
    }, function () {
      WH.readCopy().then(function (text) {
        if (note) note.hidden = true;
        var loading = document.getElementById('loading');
        if (loading) loading.hidden = false;
        var p = text === null ? 0 : WH.out(text);
        try {
          _wh_on_house_ours(p);
        } finally {
          if (p) _free(p);
        }
      });
    });
  },

  wh_copy_write__deps: ['$WH'],
  wh_copy_write: function (tp) { WH.writeCopy(UTF8ToString(tp)); },

  wh_storage_persist: function () {
    // Kept through the browser's evictions once the player has a house; the browser may
    // grant it, refuse it or ask the player itself, once.
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (kept) {
      Module.whPersisted = kept;
      if (!kept) console.log('whiskerhouse: the browser keeps the save as it keeps any page\'s data (no persistent storage)');
    }, function (e) {
      console.log('whiskerhouse: persistent storage could not be asked for: ' + e);
    });
  },

  wh_page_leave__deps: ['$WH'],
  wh_page_leave: function (guarded) {
    // Back past the game's guard entry (when it is still there) to the page before; with
    // nothing to go back to, a note says a tap brings the house back.
    history.go(guarded ? -2 : -1);
    setTimeout(function () {
      if (WH.gone) return;
      var note = document.getElementById('resting');
      if (note) note.hidden = false;
    }, 600);
  },

  // The exit service's question. Stay and Leave answer; the back key or gesture again closes it
  // from the shell's side (wh_page_close_leave_question), with no answer.
  wh_page_ask_leave__deps: ['$WH'],
  wh_page_ask_leave: function () {
    var box = document.getElementById('leave');
    if (!WH.leaveArmed) {
      WH.leaveArmed = true;
      var answer = function (leave) {
        return function (e) {
          e.preventDefault();
          if (box.hidden) return;
          box.hidden = true;
          _wh_on_leave_answer(leave);
        };
      };
      var go = answer(1);
      document.getElementById('leave-stay').addEventListener('click', answer(0));
      document.getElementById('leave-go').addEventListener('click', go);
      // Enter is Leave, as in the desktop's box, unless a button has the focus; Escape is the
      // back key, which the shell takes as Stay.
      box.firstElementChild.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' && e.target === e.currentTarget) go(e);
      });
    }
    box.hidden = false;
    box.firstElementChild.focus({preventScroll: true});
  },

  wh_page_close_leave_question: function () {
    var box = document.getElementById('leave');
    box.hidden = true;
    if (box.contains(document.activeElement)) document.activeElement.blur();
  },

  wh_page_guard_history: function () {
    history.pushState({whiskerhouse: 1}, '');
  },

  wh_page_now: function () { return Date.now(); },

  wh_page_log: function (p) { console.log(UTF8ToString(p)); },

  wh_page_user_agent__deps: ['$WH'],
  wh_page_user_agent: function () { return WH.out(navigator.userAgent || ''); },

  wh_page_touch_points: function () { return navigator.maxTouchPoints || 0; },

  wh_page_open_url: function (p) {
    var url = UTF8ToString(p);
    // Only web addresses leave the page.
    if (/^https?:\/\//i.test(url)) window.location.assign(url);
  },

  wh_page_probe: function (p) {
    var url = UTF8ToString(p);
    // Any answer at all means the address is reachable; an opaque one is enough.
    fetch(url, {method: 'HEAD', mode: 'no-cors', cache: 'no-store', credentials: 'omit'})
      .then(function () { _wh_on_reachable(); }, function () {});
  },

  wh_page_first_frame: function () {
    Module.whFirstFrameMs = performance.now();
    var splash = document.getElementById('loading');
    if (splash) splash.remove();
    if (Module.whOnFirstFrame) Module.whOnFirstFrame();
  },

  wh_page_fail: function (p) {
    var why = UTF8ToString(p);
    console.log('whiskerhouse: ' + why);
    var note = document.getElementById('loading');
    if (note) {
      note.style.whiteSpace = 'pre-line';
      note.textContent = 'Whisker House cannot start.\n' + why;
    }
  },

  wh_storage_get__deps: ['$WH'],
  wh_storage_get: function (kp) {
    try {
      var v = window.localStorage.getItem(UTF8ToString(kp));
      return v === null ? 0 : WH.out(v);
    } catch (e) {
      return 0;  // storage switched off: play goes on unsaved
    }
  },

  wh_storage_set: function (kp, tp) {
    try {
      window.localStorage.setItem(UTF8ToString(kp), UTF8ToString(tp));
      return 1;
    } catch (e) {
      console.log('whiskerhouse: the save was not written: ' + e);
      return 0;
    }
  },

  wh_draw_begin__deps: ['$WH'],
  wh_draw_begin: function (outW, outH, x, y, w, h, settle) {
    var c = WH.ctx;
    WH.frame++;
    WH.settle = !!settle;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = '#3b2a25';  // cocoa bars
    c.fillRect(0, 0, outW, outH);
    c.fillStyle = '#fff6e9';  // the cream stage
    c.fillRect(x, y, w, h);
    c.save();
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = 'high';
  },

  wh_draw_end__deps: ['$WH'],
  wh_draw_end: function () {
    WH.ctx.restore();
    WH.evict();
    WH.restImages();
  },

  wh_art_state__deps: ['$WH'],
  wh_art_state: function (p, n) { return WH.loadArt(UTF8ToString(p, n)); },

  wh_draw_art__deps: ['$WH'],
  wh_draw_art: function (p, n, a, b, c, d, tx, ty, w, h, pw, ph, alpha) {
    var id = UTF8ToString(p, n);
    var art = WH.art.get(id);
    if (!art || art.state !== 2) return 1;
    art.drawn = WH.frame;
    var key = pw + 'x' + ph;
    var r = art.rasters.get(key);
    var exact = 1;
    if (!r && !art.img && !art.loading) WH.imageFor(id, art);  // a new size: the image again
    var scaling = !WH.settle && WH.frame - art.lastNew < 8;
    if (!r && art.rasters.size && (scaling || !art.img || art.loading)) {
      // The nearest raster stands in while the art is scaling or its image is on the way.
      var best = null, gap = Infinity;
      art.rasters.forEach(function (cand) {
        var g = Math.abs(cand.canvas.width - pw) + Math.abs(cand.canvas.height - ph);
        if (g < gap) { gap = g; best = cand; }
      });
      r = best;
      exact = 0;
    }
    if (!r) {
      var cv = document.createElement('canvas');
      cv.width = pw;
      cv.height = ph;
      cv.getContext('2d').drawImage(art.img, 0, 0, pw, ph);
      r = {canvas: cv, used: WH.frame};
      art.rasters.set(key, r);
      art.lastNew = WH.frame;
      WH.rasterBytes += pw * ph * 4;
    }
    r.used = WH.frame;
    var x = WH.ctx;
    x.setTransform(a, b, c, d, tx, ty);
    x.globalAlpha = alpha;
    x.drawImage(r.canvas, 0, 0, w, h);
    return exact;
  },

  wh_fonts_ready__deps: ['$WH'],
  wh_fonts_ready: function () {
    if (WH.fonts === 0) {
      WH.fonts = 1;
      // The faces the page declares (its @font-face rules: the game's font as WOFF2).
      Promise.all(['16px "WH Sans"', 'bold 16px "WH Sans"'].map(function (f) {
        return document.fonts.load(f).then(function (got) {
          if (!got.length) throw new Error(f + ' is not there');
        });
      })).catch(function (e) {
        console.log('whiskerhouse: the font did not load (' + e + '); text uses the browser\'s');
      }).then(function () {
        WH.fonts = 2;
        _wh_on_art_loaded();
      });
    }
    return WH.fonts === 2 ? 1 : 0;
  },

  wh_text_width__deps: ['$WH'],
  wh_text_width: function (p, n, size, bold) {
    var x = WH.ctx;
    x.font = (bold ? 'bold ' : '') + size + 'px "WH Sans", sans-serif';
    return x.measureText(UTF8ToString(p, n)).width;
  },

  wh_draw_text__deps: ['$WH'],
  wh_draw_text: function (p, n, a, b, c, d, tx, ty, lx, baseline, size, rgb, bold, alpha) {
    var x = WH.ctx;
    x.setTransform(a, b, c, d, tx, ty);
    x.globalAlpha = alpha;
    x.font = (bold ? 'bold ' : '') + size + 'px "WH Sans", sans-serif';
    x.textBaseline = 'alphabetic';
    x.textAlign = 'left';
    x.fillStyle = '#' + ('00000' + (rgb >>> 0).toString(16)).slice(-6);
    x.fillText(UTF8ToString(p, n), lx, baseline);
  },

  wh_audio_effect__deps: ['$WH'],
  wh_audio_effect: function (p) {
    var au = WH.audioContext();
    if (!au) return;
    var name = UTF8ToString(p);
    var asked = au.ctx.currentTime;
    var url = (Module.whSounds && Module.whSounds[name]) || ('sounds/' + name + '.ogg');
    WH.sound(au.effects, url, function (buffer) {
      // An effect that arrives late is left out rather than played out of its moment.
      if (!buffer || au.ctx.currentTime - asked > 0.3) return;
      var src = au.ctx.createBufferSource();
      src.buffer = buffer;
      src.connect(au.master);
      src.start();
    });
  },

  wh_audio_music__deps: ['$WH'],
  wh_audio_music: function (p, repeats, run, resumes) {
    var au = WH.audioContext();
    if (!au) return;
    if (au.current && au.current.src) au.current.src.stop();
    var file = 'music/' + UTF8ToString(p);
    var cur = {run: run, left: Math.max(1, repeats), src: null, file: file, at: 0, offset: 0};
    // The run held as the page went behind goes on where it was.
    var held = au.held;
    au.held = null;
    if (resumes && held && held.file === file) {
      cur.left = held.left;
      cur.offset = held.offset;
    }
    au.current = cur;
    // Music is fetched last, once the art is in (it is large and nothing waits for it).
    (WH.prefetched || Promise.resolve()).then(function () {
      WH.sound(au.music, file, play);
    });
    var play = function (buffer) {
      if (au.current !== cur || !buffer) return;
      var once = function () {
        var src = au.ctx.createBufferSource();
        src.buffer = buffer;
        src.connect(au.master);
        src.onended = function () {
          if (au.current !== cur) return;  // stopped or replaced: no completion
          if (--cur.left > 0) return once();
          au.current = null;
          _wh_on_music_ended(run);
        };
        cur.src = src;
        // From the held place the first time, from the top after.
        var from = cur.offset < buffer.duration ? cur.offset : 0;
        cur.offset = 0;
        cur.at = au.ctx.currentTime - from;
        src.start(0, from);
      };
      once();
    };
  },

  wh_audio_stop__deps: ['$WH'],
  wh_audio_stop: function (run) {
    var au = WH.audio;
    if (!au || !au.current || au.current.run !== run) return;
    var cur = au.current;
    var src = cur.src;
    au.current = null;
    // Where it was, should the game ask for it again as the page comes back (a stop it makes
    // as it goes behind): the same repeat, the same second.
    var played = src && src.buffer ? au.ctx.currentTime - cur.at : 0;
    au.held = {file: cur.file, left: cur.left,
               offset: src && src.buffer ? Math.max(0, played % src.buffer.duration) : cur.offset};
    if (src) src.stop();
  },

  wh_audio_volume__deps: ['$WH'],
  wh_audio_volume: function (v) {
    WH.volume = v;
    if (WH.audio) WH.audio.master.gain.value = v;
  },
});
