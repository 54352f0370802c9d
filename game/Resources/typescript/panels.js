"use strict";
// The settings panel of the sample game, in the panels' window of the run (35-55 s): the script
// loads the panel's template, wires the sound toggle, opens the panel by activating it (the panel
// shows itself when enabled) and removes the middle row of its list, whose last row then glides
// up. The input script Input/panels.json clicks the toggle, holds the repeat button and closes the
// panel; the template binds those buttons itself.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Template = host.Template;
var Orvo = host.Orvo;

var OPEN_AT_MS = 36000;
var GLIDE_SAMPLES_MS = [0, 300, 700];

function log(text) {
    Engine.Debug.Log("[panels] " + text);
}

function child(root, path) {
    var found = root.transform.Find(path);
    if (!found) throw new Error("the settings panel has no " + path);
    return found.gameObject;
}

function y(rect) {
    return rect.anchoredPosition.y.toFixed(1);
}

function wireToggle(panel) {
    var toggle = child(panel, "SafeArea/Window/Toggle").GetComponent("Orvo.SliderButton");
    toggle.OnChange.AddListener(function () {
        var muted = toggle.value > 0.5;
        Orvo.Audio3DSource.StopAudio = muted;
        log("sound toggle changed to " + (muted ? "off" : "on") + ", Audio3DSource.StopAudio = " +
            Orvo.Audio3DSource.StopAudio);
    });
}

function reportSound(panel) {
    var sound = child(panel, "SafeArea/Window/Sound").GetComponent("Orvo.Audio3DSource");
    var camera = Template.CameraMoverAndZoomer.GetCamera();
    if (!sound || !camera) return;
    var size = camera.orthographicSize;
    log("sound volume at camera size " + size.toFixed(1) + ": " + sound.高度关系图.Evaluate(size).toFixed(1) + " %");
}

function reportAdapter(panel) {
    var screen = panel.GetComponent("Engine.RectTransform").rect;
    var safe = child(panel, "SafeArea").GetComponent("Engine.RectTransform").rect;
    log("adapter: screen " + screen.width + " x " + screen.height + ", safe area " + safe.width + " x " +
        safe.height + (safe.height < screen.height ? " (bands reserved)" : " (not adapted)"));
}

// Removes the middle row; the last one glides into its place over the list's 0.6 s.
function removeMiddleRow(panel) {
    var list = child(panel, "SafeArea/Window/List");
    var last = child(list, "Row3").GetComponent("Engine.RectTransform");
    log("list: removing Row2, Row3 at y " + y(last));
    Engine.Object.Destroy(child(list, "Row2"));
    GLIDE_SAMPLES_MS.forEach(function (ms) {
        setTimeout(function () { log("list: Row3 glides, y " + y(last)); }, 100 + ms);
    });
}

function openSettings() {
    var template = Template.AddressableLoader.Instance.LoadSceneObject("SettingsPanel");
    if (!template) {
        log("no settings panel template");
        return;
    }
    var canvas = Engine.GameObject.Find("Canvas");
    var panel = Engine.Object.Instantiate(template, canvas ? canvas.transform : null);
    panel.name = "SettingsPanel";
    wireToggle(panel);
    panel.SetActive(true);
    log("settings panel opened");
    reportSound(panel);
    reportAdapter(panel);
    setTimeout(function () { removeMiddleRow(panel); }, 1000);
    // The close button hides the panel, which then deactivates itself.
    setTimeout(function () {
        log("settings panel " + (panel.activeSelf ? "still open" : "closed") + " at " +
            Math.round(Engine.Time.unscaledTime) + " s");
    }, 10000);
}

setTimeout(function () {
    try {
        openSettings();
    } catch (e) {
        log("the settings panel failed: " + e.message);
    }
}, OPEN_AT_MS);
