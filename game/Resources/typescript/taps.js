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

function onTruckTapped(transform) {
    log(transform.name + " tapped");
    Template.CameraMoverAndZoomer.MoveToTarget(transform, 1.5, 0, false);
}

var rays = host.RayManager.Instance;
if (rays) {
    for (var i = 1; i <= TRUCKS; i++) rays.Register("Truck" + i, "taps", onTruckTapped);
    log("tap handlers registered for " + TRUCKS + " trucks");
}
