"use strict";
// The arrival timeline of the sample game: which track drives each stream of the asset (a
// stream named twice keeps its first track).
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Template = host.Template;

function log(text) {
    Engine.Debug.Log("[timeline] " + text);
}

var arrival = null;
try {
    arrival = Engine.Resources.LoadPlayableAsset("Timeline/Arrival");
} catch (e) {
    log("the arrival timeline does not read: " + e.message);
}
if (arrival === null) {
    log("no arrival timeline");
} else {
    var bindings = Template.SaveHelper.GetPlayableAsset(arrival);
    var streams = Object.keys(bindings);
    log(arrival.name + ": " + arrival.outputs.length + " outputs, streams " + streams.join(", "));
    for (var i = 0; i < streams.length; i++) {
        var binding = bindings[streams[i]];
        log(streams[i] + " <- " + binding.sourceObject + " (" + binding.outputTargetType + ")");
    }
}
