"use strict";
// Vehicle visits of the sample game: for each of the three trucks at the forecourt its driver
// runs the tree "DriverVisit" (walk in, reserve a pump, queue at the kiosk, circle marker,
// check-out, walk out; the run's snapshot playback puts the driver back). Each driver comes
// back for a second visit; the module counts the outcomes and logs a summary.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var GameLogic = host.GameLogic;

var DRIVERS = 3;
var VISITS_PER_DRIVER = 2;
var PAUSE_MS = 1000;

var planned = DRIVERS * VISITS_PER_DRIVER;
var started = 0;
var finished = 0;
var failed = 0;
var checkedOut = 0;

function log(text) {
    Engine.Debug.Log("[visits] " + text);
}

function summary() {
    log("summary: " + finished + " visits finished, " + failed + " failed, " + checkedOut + " check-outs, of " +
        planned + " planned");
}

function ended(outcome) {
    if (outcome === "finished") finished++; else failed++;
    if (finished + failed === planned) summary();
}

function startVisit(driverIndex, round) {
    var manager = GameLogic.BTManager.Instance;
    var info = new GameLogic.BehaviorInfo();
    info.Truck = Engine.GameObject.Find("Trucks/Truck" + driverIndex);
    info.TruckActor = Engine.GameObject.Find("Forecourt/Drivers/Driver" + driverIndex);
    info.Area = Engine.GameObject.Find("Forecourt");
    info.AreaPoints = Engine.GameObject.Find("Forecourt/Pumps");
    info.AreaName = "Forecourt";
    info.AreaSerial = 0;
    var number = ++started;
    var who = info.TruckActor ? info.TruckActor.name : "nobody";
    log("visit " + number + " starts: " + who + " of Truck" + driverIndex + " (round " + round + ")");
    function next() {
        if (round < VISITS_PER_DRIVER) {
            setTimeout(function () { startVisit(driverIndex, round + 1); }, PAUSE_MS);
        }
    }
    var run = manager.StartBehavior("Driver", "DriverVisit", info,
        function () {
            log("visit " + number + " finished: " + who + " is back at the start");
            ended("finished");
            next();
        },
        function () {
            log("visit " + number + " failed");
            ended("failed");
            next();
        },
        function () {
            checkedOut++;
            log("visit " + number + " checks out: " + who + " pays at the kiosk");
        });
    if (!run) log("visit " + number + " did not start");
}

exports.planned = planned;
exports.summary = summary;
exports.counts = function () {
    return { started: started, finished: finished, failed: failed, checkedOut: checkedOut };
};

// The drivers arrive one after another.
for (var i = 1; i <= DRIVERS; i++) {
    (function (index) {
        setTimeout(function () { startVisit(index, 1); }, 500 * index);
    })(i);
}
log(planned + " visits planned");
