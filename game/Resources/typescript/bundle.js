"use strict";
// The sample game's script bundle: plain ES5 in the CommonJS form that the TypeScript compiler
// emits. It fills the boot component's and the bridge's slots, keeps a start counter in the
// preferences, answers the bridge's value requests and ends the run after a while.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Template = host.Template;
var TSBridge = host.GameLogic.TSBridge;
var OrvoPrefs = host.Orvo.OrvoPrefs;
var Orvo = host.Orvo;

var RUN_SECONDS = 60;
var REPORT_EVERY = 10;

function log(text) {
    Engine.Debug.Log("[bundle] " + text);
}

// ---- preferences ----
var starts = OrvoPrefs.GetInt("sample.starts", 0) + 1;
OrvoPrefs.SetInt("sample.starts", starts);
OrvoPrefs.SetString("sample.lastVersion", Engine.Application.version);
log("start number " + starts + " (read back: " + OrvoPrefs.GetInt("sample.starts", 0) + ", version " +
    OrvoPrefs.GetString("sample.lastVersion", "?") + ")");

// ---- bridge: named values ----
var values = {};
function remember(name, value) {
    values[name] = value;
    log("bridge set " + name + " = " + value);
}
function recall(name, fallback) {
    return Object.prototype.hasOwnProperty.call(values, name) ? values[name] : fallback;
}
TSBridge.ActionInt = remember;
TSBridge.ActionFloat = remember;
TSBridge.ActionString = remember;
TSBridge.IntFuncInt = function (name, fallback) { return Math.round(Number(recall(name, fallback))); };
TSBridge.IntFuncFloat = function (name, fallback) { return Math.round(Number(recall(name, fallback))); };
TSBridge.IntFuncString = function (name, fallback) { return parseInt(String(recall(name, fallback)), 10) || 0; };
TSBridge.FloatFuncInt = function (name, fallback) { return Number(recall(name, fallback)); };
TSBridge.FloatFuncFloat = function (name, fallback) { return Number(recall(name, fallback)); };
TSBridge.FloatFuncString = function (name, fallback) { return parseFloat(String(recall(name, fallback))) || 0; };
TSBridge.StringFuncInt = function (name, fallback) { return String(recall(name, fallback)); };
TSBridge.StringFuncFloat = function (name, fallback) { return String(recall(name, fallback)); };
TSBridge.StringFuncString = function (name, fallback) { return String(recall(name, fallback)); };

// ---- bridge: area values the tree tasks ask for ----
var areas = {
    Forecourt: { AreaLevel: 2, MaxParkCount: 3, UnlockParkCount: 2, ParkLevel: 1, CircleTime: 1.5 }
};
function areaValue(name, area, serial) {
    var table = areas[area];
    if (!table || !(name in table)) {
        log("no value " + name + " for area " + area + " #" + serial);
        return 0;
    }
    return table[name];
}
TSBridge.AreaIntFunc = function (name, area, serial) { return Math.round(areaValue(name, area, serial)); };
TSBridge.AreaFloatFunc = function (name, area, serial) { return areaValue(name, area, serial); };

// ---- bridge: markers ----
function nameOf(transform) {
    return transform ? transform.gameObject.name : "nothing";
}
TSBridge.CircleAction = function (p) {
    log("circle over " + nameOf(p.Follow) + " for " + p.Time + " s, scale " + p.Scale);
};
TSBridge.ProgressBarAction = function (p) {
    log("progress bar '" + p.Icon + "' over " + nameOf(p.Follow) + " for " + p.Time + " s");
};
TSBridge.EmotionAction = function (follow, offset, emotion, time) {
    log("emotion " + emotion + " over " + nameOf(follow) + " for " + time + " s");
};

// ---- the boot component's slots ----
var boot = Template.InitManager.Instance;
var elapsed = 0;
var nextReport = REPORT_EVERY;
var quitting = false;
boot.JsUpdate = function () {
    elapsed += Engine.Time.deltaTime;
    if (elapsed >= nextReport) {
        nextReport += REPORT_EVERY;
        log(Math.round(elapsed) + " s played, frame " + Engine.Time.frameCount + ", app analytics ready: " +
            boot.FAInit);
    }
    if (!quitting && elapsed >= RUN_SECONDS) {
        quitting = true;
        OrvoPrefs.Save();
        log("played " + RUN_SECONDS + " s; quitting");
        Engine.Application.Quit(0);
    }
};
boot.JsOnApplicationPause = function () { log("paused"); };
boot.JsOnApplicationUnpause = function () { log("resumed"); };
boot.JsOnDestroy = function () { log("boot component destroyed"); };

// ---- ask the host, which asks the slots above ----
TSBridge.Set("coins", 120);
TSBridge.Set("speed", 1.25);
TSBridge.Set("greeting", "welcome");
log("bridge answers: coins " + TSBridge.GetInt("coins", 0) + ", speed " + TSBridge.GetFloat("speed", 0.5) +
    ", greeting " + TSBridge.GetString("greeting", ""));
log("forecourt level " + TSBridge.GetAreaIntData("AreaLevel", "Forecourt", 0) + ", circle time " +
    TSBridge.GetAreaFloatData("CircleTime", "Forecourt", 0) + " s");
var parking = Engine.GameObject.Find("Game/Parking");
if (parking) {
    TSBridge.Circle(parking.transform, new Engine.Vector3(0, 2, 0), 1.5, 1, new Engine.Color(0, 1, 0, 1));
    TSBridge.ProgressBar(parking.transform, new Engine.Vector3(0, 3, 0), 2, "wrench");
    TSBridge.Emotion(parking.transform, new Engine.Vector3(0, 4, 0), "Laugh", 1);
}

// ---- assets, promises and timers ----
Template.AddressableLoader.Instance.LoadTextAssetAsync("Tips", function (tip) {
    log("loading tip: " + (tip ? tip.text.replace(/\s+$/, "") : "none"));
});
Promise.resolve("promise job").then(function (text) { log(text + " ran in the engine tick"); });
setTimeout(function () { log("timer fired after 1 s of real time"); }, 1000);

// ---- advertising: one rewarded video once the ad source has had time to load ----
setTimeout(function () {
    var shown = Orvo.OrvoAds.ShowRewardedVideo(
        function () { log("rewarded video: reward granted"); },
        function () { log("rewarded video: closed without reward"); });
    log("rewarded video requested, shown: " + shown);
}, 3000);

// ---- vehicle visits: behaviour runs of the drivers ----
require("visits");

// ---- taps on the trucks and the camera ----
require("taps");

// ---- localised texts, CSV tables and the player's category ----
require("content");

// ---- download groups: progress until every group is there ----
require("downloads");

// ---- the settings panel: toggle, repeat button, gliding list ----
require("panels");

// ---- a reminder notification and the support screen ----
require("notices");

// ---- the tutorial guide: a dialog over a truck, then the hand on a Start button ----
require("guide");

// ---- the arrival timeline: the track behind each stream ----
require("timeline");

// ---- lamps, the entrance trigger, the barrier and the audio listener ----
require("ambient");

log("bundle evaluated");
