var n = 0;
var id = setTimeout(function () { n++; host.Engine.Debug.LogWarning("tick " + n); }, 500);
setTimeout(function () { clearTimeout(id); }, 1500);
Promise.resolve(1).then(function (v) { return v + 1; }).then(function (v) { console.log(v); });
new Promise(function (_, reject) { reject(new Error("no")); })["catch"](function (e) { console.log(e.message); });
