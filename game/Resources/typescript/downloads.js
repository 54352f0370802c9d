"use strict";
// Download groups of the sample game: the scene's DownloadManager fetches "Base" (local) and
// "Trucks" (remote: copied into the cache on the first run, already there on later runs). The
// module logs the overall and per-group progress, whether each group has completed and its
// download size until both are done.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var DownloadManager = host.Template.DownloadManager;

var GROUPS = ["Base", "Trucks"];
var REPORT_MS = 100;

function log(text) {
    Engine.Debug.Log("[downloads] " + text);
}

function percent(value) {
    return Math.round(value * 100) + "%";
}

function report() {
    var manager = DownloadManager.Instance;
    if (!manager) {
        log("the scene holds no DownloadManager");
        return;
    }
    var parts = [];
    var allDone = true;
    for (var i = 0; i < GROUPS.length; i++) {
        var group = GROUPS[i];
        var done = DownloadManager.HasDownloadCompleted(group);
        allDone = allDone && done;
        parts.push(group + " " + percent(manager.GetGroupProgress(group)) + " of " +
            manager.GetGroupDownloadSize(group) + " MB" + (done ? ", completed" : ""));
    }
    log("progress " + percent(manager.GetProgress()) + ": " + parts.join("; "));
    if (allDone) {
        log("every group is downloaded");
        return;
    }
    setTimeout(report, REPORT_MS);
}

report();
