"use strict";
// The sample game's tutorial, run through the guide overlay once the camera steps are done
// (20.5 s of real time after the bundle starts): a dialog over a window cut around Truck1's body,
// then the hand pointing at a "Start" button on a small canvas of the guide's own; its click ends
// the guide, and with the overlay cleared and no longer blocking, taps and drags reach the game
// again. A guide nobody finishes ends with its window at 35 s, so later steps of the game are
// not held behind the overlay.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Orvo = host.Orvo;

var START_AFTER_MS = 20500;
var GIVE_UP_AFTER_MS = 14500;
var TRUCK_BODY = "Trucks/Truck1/车身";
var START_CANVAS = "GuideStart";
var START_BUTTON = "GuideStart/Start";

function log(text) {
    Engine.Debug.Log("[guide] " + text);
}

var guide = Orvo.GuideObjectManager.GetInstance();
var startCanvas = null;
var running = false;

function finish() {
    if (!running) return;
    running = false;
    guide.ClearHints();
    guide.Hide();
    if (startCanvas) Engine.GameObject.Destroy(startCanvas);
    startCanvas = null;
    log("finished: taps and drags reach the game again");
}

// Step 2: the hand over the Start button; its click area takes the tap.
function pointAtStart() {
    var template = Engine.Resources.LoadObjectTemplate("Guide/GuideStart");
    if (!template) {
        log("no Start canvas template");
        finish();
        return;
    }
    startCanvas = Engine.Object.Instantiate(template);
    startCanvas.name = START_CANVAS;
    var hint = guide.ShowHints(START_BUTTON, "Guide/HandHint");
    var hand = hint ? hint.GetComponent("Orvo.GuideHintUiTarget") : null;
    if (!hand) {
        log("no hand hint");
        finish();
        return;
    }
    hand.targetPath = START_BUTTON;
    hand.SetClickAction(function () {
        log("start clicked");
        finish();
    });
}

// Step 1: the dialog, with Truck1 seen through its window; the mask blocks the rest.
function showDialog() {
    var hint = guide.ShowHints(TRUCK_BODY, "Guide/DialogHint");
    var dialog = hint ? hint.GetComponent("Orvo.GuideHintDialogAnim") : null;
    if (!dialog) {
        log("no dialog hint");
        return;
    }
    dialog.SetModel("Guide/Portrait");
    dialog.SetUp("This truck has just pulled in. Tap to go on.", "null", "Ada");
    dialog.SetClickAction(function () {
        if (!running || startCanvas) return;  // one step on from the dialog
        log("dialog done");
        pointAtStart();
    });
    guide.Show();
    running = true;
    log("dialog over Truck1");
    setTimeout(function () {
        if (!running) return;
        log("not finished in its window");
        finish();
    }, GIVE_UP_AFTER_MS);
}

setTimeout(showDialog, START_AFTER_MS);
