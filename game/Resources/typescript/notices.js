"use strict";
// Player notices of the sample game: a reminder notification at noon the next day (the host
// logs "RegisterNotification:" with its fire time; the scene's PushManager cancels it again
// when the game comes back to the foreground) and, once, the customer-support screen.
Object.defineProperty(exports, "__esModule", { value: true });

var Engine = host.Engine;
var Template = host.Template;

var SUPPORT_AFTER_MS = 2000;

function log(text) {
    Engine.Debug.Log("[notices] " + text);
}

// Day 1: noon tomorrow, whatever the hour and minute say.
Template.NotificationSender.Push(1, 0, 0, 0, "Your trucks are waiting at the roadside.", "Roadnest");
log("reminder scheduled for noon tomorrow");

setTimeout(function () {
    Template.AIHelp.showOperation();
    log("support screen opened");
}, SUPPORT_AFTER_MS);
