// Compiled by dts_command_test against game/host.d.ts with --strict and lib es5: what a bundle
// may write compiles, and each line marked @ts-expect-error is something the runtime refuses.
import { helper } from "./helper";

// Globals the engine provides.
const id: number = setTimeout((label: string) => console.log("timer", label), 500, "once");
clearTimeout(id);
const tick = setInterval(() => console.warn("tick"), 1000);
clearInterval(tick);
console.error("logged at error level");
const done: Promise<number> = new Promise<number>((resolve) => resolve(3))
  .then((n) => n + 1)
  .catch(() => 0)
  .finally(() => console.info("settled"));
Promise.all([done, Promise.resolve(2)]).then((values: number[]) => values.length);
Promise.race([done]).then((n: number) => n);
Promise.allSettled([done, Promise.reject(new Error("no"))]).then((results) =>
  results.map((r) => (r.status === "fulfilled" ? r.value : r.reason)));
const lazy = require("./later");
module.exports = { lazy, helper };

// Typed components: each registered type name answers its class; a typo is an error.
const go = new host.Engine.GameObject("Panel");
const t: host.Engine.Transform | null = go.GetComponent("Engine.Transform");
const boot: host.Template.InitManager | null = go.AddComponent("Template.InitManager");
// @ts-expect-error: no component type of that name
go.GetComponent("Engine.Transfrom");
// A live object always has its transform and scene object.
const x: number = go.transform.position.x + (t ? t.gameObject.transform.position.y : 0);
// @ts-expect-error: a record read from a property is a copy; writing its field would do nothing
go.transform.position.x = 99;
go.transform.position = new host.Engine.Vector3(1, 2, x);

// Host classes are not bases of script classes, and only some are constructed by scripts.
// @ts-expect-error: "must be created with new" at run time
class Score extends host.Orvo.IntObservableProperty {}
// @ts-expect-error: "cannot be created by scripts" at run time
class Widget extends host.Engine.Component {}
// @ts-expect-error: scripts cannot construct a component
new host.Engine.Component();
const coins = new host.Orvo.IntObservableProperty(0, "coins", false);

// Observers get the value's type.
coins.AddObserver((value: number) => console.log(value + 1));
// @ts-expect-error: the observer of an int property takes a number
coins.AddObserver((value: string) => console.log(value.length));
const names = new host.Orvo.StringObservableProperty("a", "names", false);
names.AddObserver((value) => console.log(value === null ? "" : value.toUpperCase()));

// Names nested in classes are there.
const queueType: host.GameLogic.SetQueueAction.QueueType = host.GameLogic.SetQueueAction.QueueType.Enqueue;
const pointType: host.PathPoint.Type = host.PathPoint.Type.Flip;
function entryKey(entry: host.GameLogic.UpgradeAreaTag.Entry): string {
  return entry.Key;
}

// Task steps answer a status.
function finished(status: host.Engine.TaskStatus): boolean {
  return status === host.Engine.TaskStatus.Success || status === host.Engine.TaskStatus.Failure;
}
// @ts-expect-error: a status is not a text
const status: host.Engine.TaskStatus = "Running";

// Slots take functions of their shape.
host.GameLogic.TSBridge.AreaIntFunc = (key: string, area: string, serial: number) => key.length + serial;
// @ts-expect-error: the slot answers a number
host.GameLogic.TSBridge.AreaIntFunc = (key: string) => key;
host.Orvo.MessageManager.AddActionToQueueWithDelay(() => console.log("later"), 0, 0.5);

// instanceof narrows to the host class.
function describe(o: unknown): string {
  if (o instanceof host.Engine.Transform) return "at " + o.position.x;
  if (o instanceof host.Engine.GameObject) return o.name;
  return String(o);
}

export { queueType, pointType, entryKey, finished, status, describe, boot };
