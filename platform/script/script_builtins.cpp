/*
 * Embeds two script modules as text, a promise implementation and an installer for the global
 * functions, and lists them by path. The installer requires the promise module, gives it a logger
 * for unhandled rejections, puts Promise, the timers and console on the global object and returns
 * the job runner to the host. Promise callbacks are never called straight from then or resolve;
 * they wait in a queue until the host calls that runner. Timers and log lines go to the native
 * object that the host passes to install.
 */
#include "platform/script/script_builtins.h"

namespace Engine::ScriptBuiltins {
namespace {

// ES5 promises. Reactions are queued as jobs that only the engine's tick runs (runJobs),
// so every continuation happens at a well-defined point of the frame.
const char* kPromise = R"JS('use strict';
var PENDING = 0, FULFILLED = 1, REJECTED = 2;
var jobs = [];
var unhandled = [];
var reportUnhandled = function (reason) {};

function enqueue(job) { jobs.push(job); }

function runJobs() {
  while (jobs.length > 0) {
    var batch = jobs;
    jobs = [];
    for (var i = 0; i < batch.length; i++) batch[i]();
  }
  if (unhandled.length > 0) {
    var list = unhandled;
    unhandled = [];
    for (var k = 0; k < list.length; k++) {
      if (!list[k]._handled) reportUnhandled(list[k]._value);
    }
  }
}

function noop() {}

function settle(p, state, value) {
  if (p._state !== PENDING) return;
  p._state = state;
  p._value = value;
  var handlers = p._handlers;
  p._handlers = null;
  for (var i = 0; i < handlers.length; i++) schedule(p, handlers[i]);
  if (state === REJECTED && !p._handled) unhandled.push(p);
}

function resolvePromise(p, x) {
  if (x === p) {
    settle(p, REJECTED, new TypeError('A promise cannot be resolved with itself'));
    return;
  }
  if (x !== null && (typeof x === 'object' || typeof x === 'function')) {
    var then;
    try {
      then = x.then;
    } catch (e) {
      settle(p, REJECTED, e);
      return;
    }
    if (typeof then === 'function') {
      if (x instanceof Promise) x._handled = true;
      enqueue(function () {
        var called = false;
        try {
          then.call(x, function (y) {
            if (called) return;
            called = true;
            resolvePromise(p, y);
          }, function (r) {
            if (called) return;
            called = true;
            settle(p, REJECTED, r);
          });
        } catch (e) {
          if (!called) {
            called = true;
            settle(p, REJECTED, e);
          }
        }
      });
      return;
    }
  }
  settle(p, FULFILLED, x);
}

function schedule(p, h) {
  enqueue(function () {
    var cb = p._state === FULFILLED ? h.onFulfilled : h.onRejected;
    if (typeof cb !== 'function') {
      if (p._state === FULFILLED) resolvePromise(h.promise, p._value);
      else settle(h.promise, REJECTED, p._value);
      return;
    }
    var result;
    try {
      result = cb(p._value);
    } catch (e) {
      settle(h.promise, REJECTED, e);
      return;
    }
    resolvePromise(h.promise, result);
  });
}

function Promise(executor) {
  if (!(this instanceof Promise)) throw new TypeError('Promise must be called with new');
  if (typeof executor !== 'function') throw new TypeError('Promise resolver is not a function');
  this._state = PENDING;
  this._value = undefined;
  this._handlers = [];
  this._handled = false;
  var self = this, done = false;
  try {
    executor(function (v) {
      if (done) return;
      done = true;
      resolvePromise(self, v);
    }, function (r) {
      if (done) return;
      done = true;
      settle(self, REJECTED, r);
    });
  } catch (e) {
    if (!done) {
      done = true;
      settle(self, REJECTED, e);
    }
  }
}

Promise.prototype.then = function (onFulfilled, onRejected) {
  var child = new Promise(noop);
  var h = { onFulfilled: onFulfilled, onRejected: onRejected, promise: child };
  this._handled = true;
  if (this._state === PENDING) this._handlers.push(h);
  else schedule(this, h);
  return child;
};

Promise.prototype['catch'] = function (onRejected) { return this.then(undefined, onRejected); };

Promise.prototype['finally'] = function (onFinally) {
  if (typeof onFinally !== 'function') return this.then(onFinally, onFinally);
  return this.then(function (v) {
    return Promise.resolve(onFinally()).then(function () { return v; });
  }, function (r) {
    return Promise.resolve(onFinally()).then(function () { throw r; });
  });
};

Promise.resolve = function (v) {
  if (v instanceof Promise) return v;
  return new Promise(function (resolve) { resolve(v); });
};

Promise.reject = function (r) {
  return new Promise(function (resolve, reject) { reject(r); });
};

Promise.all = function (items) {
  return new Promise(function (resolve, reject) {
    var values = [], left = items.length;
    if (left === 0) { resolve(values); return; }
    for (var i = 0; i < items.length; i++) {
      (function (index) {
        Promise.resolve(items[index]).then(function (v) {
          values[index] = v;
          if (--left === 0) resolve(values);
        }, reject);
      })(i);
    }
  });
};

Promise.allSettled = function (items) {
  return Promise.all(Array.prototype.map.call(items, function (item) {
    return Promise.resolve(item).then(function (v) {
      return { status: 'fulfilled', value: v };
    }, function (r) {
      return { status: 'rejected', reason: r };
    });
  }));
};

Promise.race = function (items) {
  return new Promise(function (resolve, reject) {
    for (var i = 0; i < items.length; i++) Promise.resolve(items[i]).then(resolve, reject);
  });
};

module.exports = Promise;
module.exports.__runJobs = runJobs;
module.exports.__onUnhandled = function (fn) { reportUnhandled = fn; };
)JS";

// Installs the globals every bundle expects. native: the host's timer and log functions.
const char* kGlobals = R"JS('use strict';
function describe(value) {
  if (typeof value === 'string') return value;
  if (value instanceof Error) return value.stack || String(value);
  if (value !== null && typeof value === 'object') {
    try {
      return JSON.stringify(value);
    } catch (e) {
    }
  }
  return String(value);
}

function join(args) {
  var parts = [];
  for (var i = 0; i < args.length; i++) parts.push(describe(args[i]));
  return parts.join(' ');
}

function timer(native, repeat) {
  return function (callback, delay) {
    if (typeof callback !== 'function') throw new TypeError('timer callback must be a function');
    var fn = callback;
    if (arguments.length > 2) {
      var extra = Array.prototype.slice.call(arguments, 2);
      fn = function () { callback.apply(undefined, extra); };
    }
    return native.addTimer(fn, Number(delay) || 0, repeat);
  };
}

module.exports = function install(global, native) {
  var P = require('roadnest:/promise.js');
  var runJobs = P.__runJobs;
  P.__onUnhandled(function (reason) {
    if (reason instanceof Error) native.log(4, 'Unhandled promise rejection: ' + String(reason), reason.stack);
    else native.log(4, 'Unhandled promise rejection: ' + describe(reason));
  });
  delete P.__runJobs;
  delete P.__onUnhandled;
  global.Promise = P;
  global.setTimeout = timer(native, false);
  global.setInterval = timer(native, true);
  global.clearTimeout = function (id) { native.removeTimer(Number(id) || 0); };
  global.clearInterval = global.clearTimeout;
  global.console = {
    log: function () { native.log(3, join(arguments)); },
    info: function () { native.log(3, join(arguments)); },
    debug: function () { native.log(3, join(arguments)); },
    warn: function () { native.log(2, join(arguments)); },
    error: function () { native.log(0, join(arguments)); }
  };
  return runJobs;
};
)JS";

}  // namespace

// The promise module's path must stay equal to the string that the globals text passes to require,
// or install cannot load it. install takes __runJobs and __onUnhandled from the promise module's
// exports and then deletes them, so scripts do not find them on Promise, and a second install with
// the same exports object would fail. The native object must offer addTimer, removeTimer and log.
// A timer delay that is not a number becomes 0, and arguments after the delay are bound to the
// callback before addTimer gets it.
const std::vector<Module>& Modules() {
  // In the promise text, Promise.resolve(1).then(f) settles the first promise at once, but then
  // only queues a job; the next runJobs calls f(1) and resolves the child promise with the result.
  // runJobs swaps in an empty queue before each batch, so jobs queued by a job run in a later
  // batch of the same call, and jobs that keep queuing others keep it from returning. Rejections
  // are looked at after the queue is empty, so a handler attached by a job of that run still
  // prevents the report.
  static const std::vector<Module> modules = {
      {"roadnest:/promise.js", kPromise},
      {"roadnest:/globals.js", kGlobals},
  };
  // The table is built on the first call and later calls return the same one, so references to its
  // paths and texts stay valid until the program's static objects are destroyed.
  return modules;
}

}  // namespace Engine::ScriptBuiltins
