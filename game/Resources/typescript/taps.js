"use strict";
// Taps of the sample game: a tap handler for each truck that logs the tap and flies the camera
// to the truck (arriving in 1.5 s at the controller's default size; drags are accepted again
// once it has arrived).
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Template = host.Template;

var TRUCKS = 3;

function log(text) {
    Engine.Debug.Log("[taps] " + text);
}

function cameraState() {
    var camera = Template.CameraMoverAndZoomer.GetCamera();
    if (!camera) return "no camera";
    var p = camera.transform.position;
    return "camera at (" + p.x.toFixed(1) + ", " + p.y.toFixed(1) + ", " + p.z.toFixed(1) + "), size " +
        camera.orthographicSize.toFixed(1);
}

// The camera's pans, zooms and flights as the input scripts move it, during the first 20 s.
var reports = 0;
function reportCamera() {
    log(cameraState());
    if (++reports < 5) setTimeout(reportCamera, 4000);
}
setTimeout(reportCamera, 4000);

function onTruckTapped(transform) {
    log(transform.name + " tapped");
    Template.CameraMoverAndZoomer.MoveToTarget(transform, 1.5, 0, false);
}

var rays = host.RayManager.Instance;
if (rays) {
    for (var i = 1; i <= TRUCKS; i++) rays.Register("Truck" + i, "taps", onTruckTapped);
    log("tap handlers registered for " + TRUCKS + " trucks");
}
