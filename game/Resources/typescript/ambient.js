"use strict";
// Ambient pieces of the sample game. The site is at night: the scene's day-night manager has no
// script members, so the hour here is this module's own setting, kept equal to the scene's. The
// lamps go on together, the entrance trigger logs each truck that passes, the barrier is watched
// as it opens for the trucks and closes by itself, and the one audio listener is shown on the
// ground point the camera looks at.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var GameLogic = host.GameLogic;

var HOUR = 20;
var DAY_FROM = 6;
var NIGHT_FROM = 20;

function log(text) {
    Engine.Debug.Log("[ambient] " + text);
}

// ---- lamps ----
var night = HOUR >= NIGHT_FROM || HOUR < DAY_FROM;
var lamps = GameLogic.LightObject.GetMeshRenderers();
var switched = 0;
for (var i = 0; i < lamps.length; i++) {
    if (!lamps[i]) continue;  // a lamp of a scene that is gone
    lamps[i].enabled = night;
    switched++;
}
log((night ? "night" : "day") + " at " + HOUR + ":00, " + switched + " of " + lamps.length + " lamps " +
    (night ? "on" : "off"));

// ---- the entrance ----
var entrance = Engine.GameObject.Find("Entrance");
var gate = entrance ? entrance.GetComponent("GameLogic.TriggerComponent") : null;
var passed = 0;
if (gate) {
    gate.TriggerEnterAction = function (other) {
        passed++;
        log(other.gameObject.name + " passes the entrance (" + passed + " so far)");
    };
} else {
    log("no entrance trigger");
}

// ---- the barrier: its animator's state, checked every 100 ms for 20 s ----
var barrier = Engine.GameObject.Find("Barrier");
var barrierAnimator = barrier ? barrier.GetComponent("Engine.Animator") : null;
var states = ["Closed", "Open", "Close"];
var lastState = "";
var checks = 0;
function stateName() {
    var hash = barrierAnimator.CurrentStateHash(0);
    for (var s = 0; s < states.length; s++) {
        if (Engine.Animator.StringToHash(states[s]) === hash) return states[s];
    }
    return "?";
}
function watchBarrier() {
    var state = stateName();
    if (state !== lastState) {
        lastState = state;
        log("barrier " + state.toLowerCase() + " at " + Engine.Time.time.toFixed(1) + " s");
    }
    if (++checks < 200) setTimeout(watchBarrier, 100);
}
if (barrierAnimator) watchBarrier();

// ---- the audio listener ----
function reportListener() {
    var listener = Engine.GameObject.Find("Listener");
    var camera = Engine.GameObject.Find("Main Camera");
    if (!listener || !camera) return;
    var p = listener.transform.position;
    log("listener at (" + p.x.toFixed(1) + ", " + p.y.toFixed(1) + ", " + p.z.toFixed(1) + "), camera's own " +
        (camera.GetComponent("Engine.AudioListener") ? "kept" : "removed"));
}
setTimeout(reportListener, 2000);
setTimeout(reportListener, 16000);
